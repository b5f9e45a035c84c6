// The points of interest in another city: the city search on entry, the categories of the
// city's area, the point search in the city, and the last target's city and point taken.

#include "ui/views/CPOIOtherView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"

#include <gtest/gtest.h>

namespace {

using test_support::ActionsEnabled;
using test_support::Category;
using test_support::kAllEnabled;
using test_support::kNoneEnabled;
using test_support::PoiCore;
using test_support::PoiLibraryScope;
using test_support::PoiTarget;
using test_support::ProgramBed;
using test_support::PumpMessages;
using test_support::RecordingPoiDialogs;
using test_support::TextModule;

// The two cities differ in what SetUp gives them: this one has an area with categories and
// contains point 8, while kEmptyCity gets an area for which no categories are stored.
constexpr std::uint32_t kCity = 5;
constexpr std::uint32_t kEmptyCity = 6;
constexpr std::int32_t kArea = 50;

class CPOIOtherViewTest : public ::testing::Test {
protected:
    // Point 8 has type 21, which occurs in Food {20, 21} and, among its sub-categories, in Grill
    // {21} but not in Snack {22}. A test that preselects the point can therefore expect Food and
    // Grill. Fuel has no sub-categories, which gives the tests a category with an empty second
    // list.
    void SetUp() override {
        PoiTarget::Pois()[8] = {L"Kebab Corner", 21, kCity};
        PoiTarget::CityAreas()[kCity] = kArea;
        PoiTarget::CityAreas()[kEmptyCity] = 60;
        library_.Search().byArea[kArea] = {
            {Category(L"Food", {20, 21}), {Category(L"Grill", {21}), Category(L"Snack", {22})}},
            {Category(L"Fuel", {10}), {}},
        };
    }
    // The pump runs the messages still pending after the switch, and the dialogs opened on entry
    // have been answered by the time this returns. Scripted answers, the last target and document
    // requests must be set before the call. The result is null when another view is active, so the
    // tests assert it first.
    CPOIOtherView* Show() {
        bed_.Frame()->ShowPOIOtherView(true);
        PumpMessages();
        return dynamic_cast<CPOIOtherView*>(bed_.Frame()->GetActiveView());
    }

    // Members are constructed in this order and destroyed in reverse, so the library scope exists
    // before the program bed is built on PoiCore and is still there while the bed is torn down.
    PoiLibraryScope library_;
    ProgramBed bed_{"", &PoiCore::Make};
    RecordingPoiDialogs dialogs_;
    TextModule texts_{"14 No point\n253 No category\n25 Category\n"};
};
RUVATO_THREADED_SUITE(CPOIOtherViewTest);

// Both scripts hold more answers than entering uses, because the same dialogs object goes on to
// answer the lists and the search opened by the later commands.
TEST_F(CPOIOtherViewTest, EnteringOpensTheCitySearchAndThenTheCitysCategories) {
    // The first entry answers the city search on entry. The second, point 8, waits for the point
    // search that follows the sub-category list.
    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(kCity, L"12345"),
                              RecordingPoiDialogs::Entry(8)};
    // The first 0 picks Food in the category list on entry, the second picks Grill in the
    // sub-category list opened by the command further down.
    dialogs_.listAnswers = {0, 0};
    CPOIOtherView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dialogs_.order, (std::vector<std::string>{"search 1", "list"}));
    EXPECT_EQ(view->GetTarget()->getCityId(), kCity);
    EXPECT_EQ(view->GetTarget()->getCityPostalCode(false), L"12345");
    // The chosen city goes to the document's last target as well as to the view's own target, so
    // both have to be checked.
    EXPECT_EQ(bed_.Document()->GetLastTarget()->getCityId(), kCity);
    EXPECT_EQ(dialogs_.lists[0].texts, (std::vector<std::wstring>{L"Food", L"Fuel"}));
    EXPECT_EQ(library_.Search().areasAsked.back(), kArea);
    EXPECT_EQ(view->GetCategory().name, L"Food");
    // Just one list has been shown so far, so Grill was not picked by hand: choosing Food brings
    // its first sub-category with it.
    EXPECT_EQ(view->GetSubCategory().name, L"Grill");
    EXPECT_TRUE(view->CategoryButton().IsWindowEnabled());
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_TRUE(view->PoiButton().IsWindowEnabled());
    // A city and a category are not enough for the actions; they need a point, and none has been
    // chosen yet.
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);

    // The sub-category list, then the point search in the city.
    view->SendMessage(WM_COMMAND, CPOIPickView::kSubCategoryId, 0);
    PumpMessages();
    // The record is cumulative: index 0 is the city search from entry and index 1 the point
    // search.
    ASSERT_EQ(dialogs_.searches.size(), 2u);
    EXPECT_EQ(dialogs_.searches[1].mode, IPoiViewDialogs::kPoiInCity);
    EXPECT_EQ(dialogs_.searches[1].category, L"Grill");
    EXPECT_EQ(dialogs_.searches[1].targetCity, kCity);
    EXPECT_EQ(view->GetTarget()->getIndexObjectId(), 8u);
    EXPECT_EQ(bed_.Document()->GetLastTarget()->getIndexObjectId(), 8u);
    EXPECT_EQ(ActionsEnabled(*view), kAllEnabled);

    // A category without sub-categories disables the second row and drops the point.
    dialogs_.listAnswers = {1};
    // The scripted 1 picks the second entry of {Food, Fuel}.
    view->SendMessage(WM_COMMAND, CPOIPickView::kCategoryId, 0);
    EXPECT_EQ(view->GetCategory().name, L"Fuel");
    EXPECT_FALSE(view->SubCategoryButton().IsWindowEnabled());
    // Point 8 was chosen under Grill and its type 21 is not in Fuel {10}, so keeping it would
    // leave a point that contradicts the category row.
    EXPECT_FALSE(view->GetTarget()->hasIndexObject());
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);
}

// The city is mapped to area 60, which has no entry in byArea, so there is no category to select
// and no list to offer.
TEST_F(CPOIOtherViewTest, ACityWithoutPointsLeavesTheThreeButtonsDisabled) {
    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(kEmptyCity)};
    CPOIOtherView* view = Show();
    ASSERT_NE(view, nullptr);
    // The texts arrive after the rows were filled, so the language change alone has to put text
    // 253 on the category button.
    view->OnLanguageChanged(texts_.Handle());
    EXPECT_EQ(view->GetTarget()->getCityId(), kEmptyCity);
    EXPECT_FALSE(view->GetCategory().isValid());
    EXPECT_FALSE(view->CategoryButton().IsWindowEnabled());
    EXPECT_FALSE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_FALSE(view->PoiButton().IsWindowEnabled());
    EXPECT_EQ(view->CategoryButton().GetValue(), L"No category");
}

// No search answer is queued, so the city and the point must come from the last target and not
// from a dialog. Type 21 of point 8 then leads to Food and on to Grill.
TEST_F(CPOIOtherViewTest, ALastTargetWithCityAndPointPreselectsBoth) {
    TargetHandle last = bed_.Document()->GetLastTarget();
    ASSERT_TRUE(last);
    last->setCity(kCity, L"");
    last->setIndexObject(8);
    CPOIOtherView* view = Show();
    ASSERT_NE(view, nullptr);
    view->OnLanguageChanged(texts_.Handle());
    EXPECT_EQ(view->GetTarget()->getCityId(), kCity);
    EXPECT_EQ(view->GetTarget()->getIndexObjectId(), 8u);
    EXPECT_EQ(view->GetCategory().name, L"Food");
    EXPECT_EQ(view->GetSubCategory().name, L"Grill");
    EXPECT_EQ(view->PoiButton().GetValue(), L"Kebab Corner");
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_EQ(ActionsEnabled(*view), kAllEnabled);
    EXPECT_EQ(dialogs_.order, std::vector<std::string>{"search 1"}) << "the city search opens";
}

// The selected target is set before the view is shown, together with a pending map request of 1.
// That combination makes the view take over the target without opening the city search.
TEST_F(CPOIOtherViewTest, ASelectedTargetGivesItsCountryRegionAndCity) {
    PoiCore::StreetIndex() = true;
    TargetHandle selected = PoiTarget::Make();
    selected->setCountry(49);
    selected->setFederalState(3);
    // The code 999 is there to be dropped: the view takes the city's id from the selected target
    // but not the postal code stored with it.
    selected->setCity(kCity, L"999");
    bed_.Document()->SetSelectedTarget(selected);
    bed_.Document()->mapDisplayRequest = 1;
    CPOIOtherView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTarget()->getCountryId(), 49u);
    EXPECT_EQ(view->GetTarget()->getFederalStateId(), 3u);
    EXPECT_EQ(view->GetTarget()->getCityId(), kCity);
    EXPECT_EQ(view->GetTarget()->getCityPostalCode(false), L"") << "the city's own code";
    EXPECT_TRUE(dialogs_.order.empty()) << "back from the map: no city search";
    // The request is used up on entry; left at 1, it would suppress the city search at the next
    // entry too.
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
}

} // namespace
