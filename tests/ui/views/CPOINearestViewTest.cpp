// The nearest points-of-interest view: the reference place (a place of the map view, the
// GPS position, none), the category and sub-category choice, the point search around the
// place, and the way back to the map.

#include "ui/views/CPOINearestView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/views/CMapView.h"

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
using test_support::ReportingGps;
using test_support::TextModule;

// Numbers 246 and 809 are both texts for a start button; the view has to pick 246 when it was
// entered around a place of the map.
const char* const kTexts = "14 No point\n25 Category\n253 No category\n807 Point of interest\n"
                           "246 Show on the map\n809 Drive there\n";

// A test sets the reference place before the entry: SelectPlace for a place of the map, a GPS
// report for the own position, neither for none. The entry then fixes the place, the preset
// category and whether the list opens.
class CPOINearestViewTest : public ::testing::Test {
protected:
    // Point 7 with kind 11 fits Fuel and its Diesel; point 9 with kind 30 fits both Shop and
    // Market. Shop has no sub-categories, which the disabled second row depends on.
    void SetUp() override {
        PoiTarget::Pois()[7] = {L"Pump 7", 11, 5};
        PoiTarget::Pois()[9] = {L"Market Hall", 30, 5};
        // "Market" holds kind 30 as "Shop" does, later in the table.
        library_.Search().all = {
            {Category(L"Fuel", {10, 11}), {Category(L"Petrol", {10}), Category(L"Diesel", {11})}},
            {Category(L"Shop", {30}), {}},
            {Category(L"Market", {30, 31}), {Category(L"Hall", {30}), Category(L"Stall", {31})}},
        };
    }
    CPOINearestView* Show() {
        bed_.Frame()->ShowPOINearestView(true);
        PumpMessages();
        return dynamic_cast<CPOINearestView*>(bed_.Frame()->GetActiveView());
    }
    // The document's selected target: a place of the map view, holding the point if any.
    void SelectPlace(float longitude, float latitude, std::uint32_t poi = TargetImpl::kNone) {
        TargetHandle place = PoiTarget::Make();
        // With the default kNone the place is a bare position; with an id it also carries a point,
        // from which the view works out category and sub-category.
        place->setIndexObject(poi);
        place->setCoordinates(GeoPointF{longitude, latitude});
        bed_.Document()->SetSelectedTarget(place);
        // Marks the entry as a search around the selected place. The tests that leave it out get
        // the GPS position as reference, or none.
        bed_.Document()->destinationPurpose = CPOINearestView::kAroundPlacePurpose;
    }

    // Comes before bed_ so that the tables and the GPS source are there when the program starts
    // and remain until it has ended.
    PoiLibraryScope library_;
    ProgramBed bed_{"", &PoiCore::Make};
    RecordingPoiDialogs dialogs_;
    TextModule texts_{kTexts};
};
RUVATO_THREADED_SUITE(CPOINearestViewTest);

TEST_F(CPOINearestViewTest, AroundAPlaceOfTheMapTheSearchRunsThereWithoutAFix) {
    // The map is shown first so that there is a view to return to; its pointer is kept to prove
    // that start comes back to this very view.
    bed_.Frame()->ShowMapView(false, true);
    PumpMessages();
    CView* map = bed_.Frame()->GetActiveView();
    ASSERT_TRUE(map->IsKindOf(RUNTIME_CLASS(CMapView)));
    SelectPlace(7.25f, 50.5f);
    // Index 0 is Fuel. Choosing it also presets its first sub-category, so Petrol is set without a
    // second list.
    dialogs_.listAnswers = {0};
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    // Unlike in the national view, choosing a category opens no search here, since a sub-category
    // may still be picked.
    EXPECT_EQ(dialogs_.order, std::vector<std::string>{"list"}) << "the categories open at once";
    EXPECT_EQ(dialogs_.lists[0].texts, (std::vector<std::wstring>{L"Fuel", L"Shop", L"Market"}));
    EXPECT_EQ(view->GetCategory().name, L"Fuel");
    EXPECT_EQ(view->GetSubCategory().name, L"Petrol");
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());

    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(7)};
    view->SendMessage(WM_COMMAND, CPOIPickView::kPoiId, 0);
    ASSERT_EQ(dialogs_.searches.size(), 1u);
    EXPECT_EQ(dialogs_.searches[0].mode, IPoiViewDialogs::kPoiNearby);
    // The search is given the sub-category when there is one, so it gets Petrol and not Fuel.
    EXPECT_EQ(dialogs_.searches[0].category, L"Petrol");
    // Exact comparison is fine for these values: 7.25 and 50.5 have an exact float form and are
    // passed on without arithmetic.
    EXPECT_EQ(dialogs_.searches[0].longitude, 7.25f);
    EXPECT_EQ(dialogs_.searches[0].latitude, 50.5f);
    EXPECT_EQ(view->GetTarget()->getIndexObjectId(), 7u);
    EXPECT_FALSE(view->GetTarget()->hasCoordinates()) << "the point replaces the place";
    EXPECT_EQ(bed_.Document()->GetLastTarget()->getIndexObjectId(), 7u);
    view->OnLanguageChanged(texts_.Handle());
    CString text;
    view->StartNaviButton().GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"Show on the map");
    EXPECT_EQ(ActionsEnabled(*view), kAllEnabled);

    // Start goes back to the map with the point selected, and the request cleared.
    view->SendMessage(WM_COMMAND, CPOIPickView::kStartNaviId, 0);
    PumpMessages();
    EXPECT_EQ(bed_.Frame()->GetActiveView(), map);
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
    EXPECT_EQ(bed_.Document()->GetSelectedTarget()->getIndexObjectId(), 7u);
    // Leaving by start also clears the reference place, so the position 7.25, 50.5 does not linger
    // in the view.
    EXPECT_EQ(view->ReferenceLongitude(), 0.0f);
    EXPECT_EQ(view->ReferenceLatitude(), 0.0f);
}

// No list answer is prepared, so the preset first category stays. It has sub-categories, but none
// is preset without a choice: the second row is disabled and the search falls back to the category
// Fuel itself.
TEST_F(CPOINearestViewTest, WithAFixTheSearchRunsAroundThePosition) {
    library_.Gps().Report(ReportingGps::Fix(GPSInfo::kValidFix, 6.5f, 51.25f, 49));
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReferenceLongitude(), 6.5f);
    EXPECT_EQ(view->ReferenceLatitude(), 51.25f);
    EXPECT_EQ(view->GetTarget()->getCountryId(), 49u);
    GeoPointF at{};
    ASSERT_TRUE(view->GetTarget()->getCoordinates(at));
    EXPECT_EQ(at.x, 6.5f);
    EXPECT_EQ(view->GetCategory().name, L"Fuel") << "the first category";
    EXPECT_FALSE(view->GetSubCategory().isValid());
    EXPECT_FALSE(view->SubCategoryButton().IsWindowEnabled());
    view->SendMessage(WM_COMMAND, CPOIPickView::kPoiId, 0);
    ASSERT_EQ(dialogs_.searches.size(), 1u);
    EXPECT_EQ(dialogs_.searches[0].category, L"Fuel");
    EXPECT_EQ(dialogs_.searches[0].longitude, 6.5f);
}

// With neither a place nor a fix no category is preset, in contrast to the entry with a fix. The
// list opens all the same, and as nothing is chosen from it both rows show text 253 and the point
// row is disabled.
TEST_F(CPOINearestViewTest, WithoutAFixTheListStillOpensAndThePlaceholderShows) {
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    view->OnLanguageChanged(texts_.Handle());
    EXPECT_EQ(dialogs_.order, std::vector<std::string>{"list"});
    EXPECT_FALSE(view->GetCategory().isValid());
    EXPECT_EQ(view->CategoryButton().GetValue(), L"No category");
    EXPECT_EQ(view->SubCategoryButton().GetValue(), L"No category");
    EXPECT_FALSE(view->PoiButton().IsWindowEnabled());
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);
    EXPECT_EQ(view->ReferenceLongitude(), 0.0f);
}

// Point 9 has kind 30. Shop at index 1 holds 30 and Market at index 2 holds 30 and 31, so the
// later match, Market, wins. Within Market, Hall holds 30 and Stall only 31, which gives Hall.
TEST_F(CPOINearestViewTest, APointInTwoCategoriesTakesTheLaterOne) {
    SelectPlace(7.25f, 50.5f, 9);
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCategory().name, L"Market");
    EXPECT_EQ(view->GetSubCategory().name, L"Hall");
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_EQ(view->PoiButton().GetValue(), L"Market Hall");
    ASSERT_EQ(dialogs_.lists.size(), 1u);
    EXPECT_EQ(dialogs_.lists[0].scrollTo, 2) << "the list opens at the chosen category";
}

TEST_F(CPOINearestViewTest, ACategoryWithoutSubCategoriesDisablesTheSecondRow) {
    library_.Gps().Report(ReportingGps::Fix(GPSInfo::kValidFix, 6.5f, 51.25f, 49));
    // Index 1 is Shop, the one category in the table without sub-categories.
    dialogs_.listAnswers = {1};
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCategory().name, L"Shop");
    EXPECT_FALSE(view->GetSubCategory().isValid());
    EXPECT_FALSE(view->HasSubCategories());
    EXPECT_FALSE(view->SubCategoryButton().IsWindowEnabled());
    EXPECT_EQ(view->SubCategoryButton().GetValue(), L"Shop") << "the row repeats the category";
    EXPECT_EQ(view->SubCategoryButton().GetPicture(CSkinButton::kNormal),
              view->CategoryButton().GetPicture(CSkinButton::kNormal));

    // A category with sub-categories: the list of those, and the point search after it.
    dialogs_.listAnswers = {2, 1};
    view->SendMessage(WM_COMMAND, CPOIPickView::kCategoryId, 0);
    EXPECT_TRUE(view->SubCategoryButton().IsWindowEnabled());
    // Already set by choosing Market, before the second list is opened: the first sub-category is
    // preset, as Petrol was for Fuel.
    EXPECT_EQ(view->GetSubCategory().name, L"Hall");
    view->SendMessage(WM_COMMAND, CPOIPickView::kSubCategoryId, 0);
    // One list on entry, one for the category and one for the sub-categories. The answers 2 and 1
    // are used in that order, so 2 picks Market and 1 picks Stall from its own list of two.
    ASSERT_EQ(dialogs_.lists.size(), 3u);
    EXPECT_EQ(dialogs_.lists[2].texts, (std::vector<std::wstring>{L"Hall", L"Stall"}));
    EXPECT_EQ(dialogs_.lists[2].scrollTo, 0);
    EXPECT_EQ(view->GetSubCategory().name, L"Stall");
    PumpMessages();
    // The count of 1 also shows that the category choices, Shop on entry and Market afterwards,
    // opened no search; the choice of a sub-category does, once messages are pumped.
    ASSERT_EQ(dialogs_.searches.size(), 1u);
    EXPECT_EQ(dialogs_.searches[0].category, L"Stall");
}

// The request is set by hand to stand for a return from the map. An entry with a place and a point
// but without it does open the list, so the request alone keeps the list closed, and it is used up
// by this entry.
TEST_F(CPOINearestViewTest, BackFromTheMapReopensNoList) {
    SelectPlace(7.25f, 50.5f, 7);
    bed_.Document()->mapDisplayRequest = 1;
    CPOINearestView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(dialogs_.order.empty());
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
}

} // namespace
