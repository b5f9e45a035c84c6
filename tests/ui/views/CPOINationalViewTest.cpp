// The national points-of-interest view: the category list opens on entry and a choice
// opens the search; the rows, the enable states and the start button by the purpose; the
// actions on the chosen point.

#include "ui/views/CPOINationalView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/StayingPreferences.h"
#include "ui/views/CMapView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CRouteOptionsView.h"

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

// Each line is a text number followed by its text. The start button draws on three of them: 809
// for purpose 0, 19 for purpose 1 and 812 for purpose 2. Numbers 14 and 253 are the placeholders
// of an empty point row and an empty category row.
const char* const kTexts = "14 No point\n25 Category\n253 No category\n807 Point of interest\n"
                           "763 Whole country\n809 Drive there\n19 Add to route\n"
                           "812 Home address\n21 Next stop\n";

// The dialogs are replaced by a recorder that gives prepared answers: listAnswers holds row
// indexes and searchAnswers the points found. Answers have to be in place before the step that
// opens the dialog, which for the category list is the entry into the view.
class CPOINationalViewTest : public ::testing::Test {
protected:
    // The points are keyed by id, and their second field matches the numbers of a category: point
    // 7 with 20 belongs to Food, point 8 with 10 to Fuel. The table order makes Fuel index 0 and
    // Food index 1.
    void SetUp() override {
        PoiTarget::Pois()[7] = {L"Grill Royal", 20, 5};
        PoiTarget::Pois()[8] = {L"Fuel Stop", 10, 5};
        library_.Search().national = {Category(L"Fuel", {10}), Category(L"Food", {20})};
    }
    CPOINationalView* Show() {
        bed_.Frame()->ShowPOINationalView(true);
        // The dialogs that follow an entry run during this pump, so on return the list, and the
        // search if a category was picked, have already been answered.
        PumpMessages();
        return dynamic_cast<CPOINationalView*>(bed_.Frame()->GetActiveView());
    }
    // Entered with the list answered by the second category and the search by point 7.
    CPOINationalView* ShowWithGrillChosen() {
        dialogs_.listAnswers = {1};
        dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(7)};
        return Show();
    }

    // Declared first and so destroyed last: the program in bed_ is built on this library and must
    // not outlive it.
    PoiLibraryScope library_;
    ProgramBed bed_{"", &PoiCore::Make};
    RecordingPoiDialogs dialogs_;
    TextModule texts_{kTexts};
    test_support::StayingPreferences preferences_;
};
RUVATO_THREADED_SUITE(CPOINationalViewTest);

TEST_F(CPOINationalViewTest, EnteringOpensTheCategoriesAndAChoiceTheSearch) {
    CPOINationalView* view = ShowWithGrillChosen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dialogs_.order, (std::vector<std::string>{"list", "search 4"}));
    ASSERT_EQ(dialogs_.lists.size(), 1u);
    EXPECT_EQ(dialogs_.lists[0].texts, (std::vector<std::wstring>{L"Fuel", L"Food"}));
    EXPECT_EQ(dialogs_.lists[0].pictures, (std::vector<std::wstring>{L"Fuel.bmp", L"Food.bmp"}));
    EXPECT_EQ(dialogs_.lists[0].scrollTo, 0) << "the first category is chosen on entry";
    ASSERT_EQ(dialogs_.searches.size(), 1u);
    // The list was answered with index 1, so the search gets Food although Fuel was the category
    // preset on entry.
    EXPECT_EQ(dialogs_.searches[0].category, L"Food");

    // The row labels and the title come from the text module through this call, while the values
    // Food and Grill Royal come from the chosen data.
    view->OnLanguageChanged(texts_.Handle());
    EXPECT_EQ(view->CategoryButton().GetValue(), L"Food");
    EXPECT_EQ(view->PoiButton().GetValue(), L"Grill Royal");
    EXPECT_EQ(view->CategoryButton().GetSplitLabel(), L"Category");
    EXPECT_EQ(view->PoiButton().GetSplitLabel(), L"Point of interest");
    EXPECT_EQ(std::wstring(view->GetTitle().GetText()), L"Whole country");
    EXPECT_EQ(ActionsEnabled(*view), kAllEnabled);
    EXPECT_TRUE(view->CategoryButton().IsWindowEnabled());

    // The list again, titled and scrolled to the chosen category, chosen nothing.
    view->SendMessage(WM_COMMAND, CPOIPickView::kCategoryId, 0);
    // The list opens inside the command itself, before any message is pumped. A search would come
    // only with the pump below, so the check that none opened has to stand after it.
    ASSERT_EQ(dialogs_.lists.size(), 2u);
    EXPECT_EQ(dialogs_.lists[1].title, L"Point of interest");
    EXPECT_EQ(dialogs_.lists[1].scrollTo, 1);
    PumpMessages();
    EXPECT_EQ(dialogs_.searches.size(), 1u) << "no choice opens no search";
    EXPECT_EQ(view->PoiButton().GetValue(), L"Grill Royal");
}

// With no categories there is nothing to preset, so the category stays invalid, its button is
// disabled and shows text 253 without a picture, and the actions have no point to work on.
TEST_F(CPOINationalViewTest, AnEmptyTableDisablesTheCategoryWithItsPlaceholder) {
    library_.Search().national.clear();
    CPOINationalView* view = Show();
    ASSERT_NE(view, nullptr);
    view->OnLanguageChanged(texts_.Handle());
    EXPECT_FALSE(view->GetCategory().isValid());
    EXPECT_FALSE(view->CategoryButton().IsWindowEnabled());
    EXPECT_EQ(view->CategoryButton().GetValue(), L"No category");
    EXPECT_EQ(view->CategoryButton().GetPicture(CSkinButton::kNormal), nullptr);
    EXPECT_EQ(view->PoiButton().GetValue(), L"No point");
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);
}

TEST_F(CPOINationalViewTest, AnotherCategoryDropsTheChosenPoint) {
    CPOINationalView* view = ShowWithGrillChosen();
    ASSERT_NE(view, nullptr);
    // Makes sure there is a point to lose; otherwise the check after the new choice would pass
    // without proving anything.
    ASSERT_TRUE(view->GetTarget()->hasIndexObject());
    view->OnLanguageChanged(texts_.Handle());
    dialogs_.listAnswers = {0};
    view->SendMessage(WM_COMMAND, CPOIPickView::kCategoryId, 0);
    // Checked before pumping: the old point is dropped as soon as the category changes, so Grill
    // Royal can never be shown or started under Fuel while the search is still to come.
    EXPECT_EQ(view->GetCategory().name, L"Fuel");
    EXPECT_FALSE(view->GetTarget()->hasIndexObject());
    EXPECT_EQ(view->PoiButton().GetValue(), L"No point");
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);
    // The search opens next, for the new category; a choice there enables them again.
    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(8)};
    PumpMessages();
    ASSERT_EQ(dialogs_.searches.size(), 2u);
    EXPECT_EQ(dialogs_.searches[1].category, L"Fuel");
    EXPECT_EQ(view->PoiButton().GetValue(), L"Fuel Stop");
    EXPECT_TRUE(view->StartNaviButton().IsWindowEnabled());
}

TEST_F(CPOINationalViewTest, BackFromTheMapReopensNothing) {
    CPOINationalView* view = ShowWithGrillChosen();
    ASSERT_NE(view, nullptr);
    // Forgets the list and search of the first entry, so whatever is recorded from here on belongs
    // to the return from the map.
    dialogs_.order.clear();
    view->SendMessage(WM_COMMAND, CPOIPickView::kShowMapId, 0);
    PumpMessages();
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 1);
    TargetHandle selected = bed_.Document()->GetSelectedTarget();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getIndexObjectId(), 7u);
    EXPECT_NE(selected.get(), view->GetTarget().get()) << "a clone";

    // The request of 1 left by the map button tells this entry that it is a return. The view opens
    // no dialog and sets the request back to 0, so a later entry counts as a normal one.
    ASSERT_EQ(Show(), view);
    EXPECT_TRUE(dialogs_.order.empty());
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 0);
    // The selected target's point is taken over.
    EXPECT_EQ(view->GetTarget()->getIndexObjectId(), 7u);
}

// Purposes 0, 1 and 2 each have their own text and next view. Any other value falls back to plain
// navigation: 7 gives the text and view of 0 and is rewritten to 0 in the document on entry,
// before the button is pressed.
TEST_F(CPOINationalViewTest, StartFollowsTheDestinationEntryPurpose) {
    struct Case {
        std::int32_t purpose;
        std::wstring text;
        CRuntimeClass* view;
        std::int32_t storedPurpose;
    };
    const Case cases[] = {
        {0, L"Drive there", RUNTIME_CLASS(CRouteOptionsView), 0},
        {1, L"Add to route", RUNTIME_CLASS(CRouteManagerView), 1},
        {2, L"Home address", RUNTIME_CLASS(CPreferencesView), 2},
        {7, L"Drive there", RUNTIME_CLASS(CRouteOptionsView), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        bed_.Document()->destinationPurpose = c.purpose;
        // Set to 1 so that the 0 expected after a plain navigation start shows that the start
        // cleared it.
        bed_.Document()->routePlanning = 1;
        // Prepared anew before each entry, so that every round has point 7 chosen and the start
        // button has a target to pass on.
        dialogs_.listAnswers = {1};
        dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(7)};
        CPOINationalView* view = Show();
        ASSERT_NE(view, nullptr);
        view->OnLanguageChanged(texts_.Handle());
        CString text;
        view->StartNaviButton().GetWindowText(text);
        EXPECT_EQ(std::wstring(text), c.text);
        EXPECT_EQ(bed_.Document()->destinationPurpose, c.storedPurpose);
        view->SendMessage(WM_COMMAND, CPOIPickView::kStartNaviId, 0);
        PumpMessages();
        EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(c.view));
        TargetHandle selected = bed_.Document()->GetSelectedTarget();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->getIndexObjectId(), 7u);
        // Tests the stored purpose and not the given one, so the case with 7 is held to the same
        // rule as the one with 0.
        if (c.storedPurpose == 0) {
            EXPECT_EQ(bed_.Document()->routePlanning, 0);
        }
        // Clears the targets between rounds, so the selected target checked next is one the next
        // round selected itself.
        bed_.Document()->ResetTargets();
    }
}

TEST_F(CPOINationalViewTest, AClosingMapReleasesTheTargetUntilTheNextEntry) {
    CPOINationalView* view = ShowWithGrillChosen();
    ASSERT_NE(view, nullptr);
    // A null sender makes the document notify all its views, this one included; on hint 3 the view
    // lets go of its target.
    bed_.Document()->UpdateAllViews(nullptr, 3, nullptr);
    EXPECT_FALSE(view->GetTarget());
    // Without a target a choice changes nothing and the actions stay disabled.
    dialogs_.searchAnswers = {RecordingPoiDialogs::Entry(8)};
    view->SendMessage(WM_COMMAND, CPOIPickView::kPoiId, 0);
    EXPECT_FALSE(view->GetTarget());
    EXPECT_EQ(ActionsEnabled(*view), kNoneEnabled);
    view->SendMessage(WM_COMMAND, CPOIPickView::kStartNaviId, 0);
    // Start without a target must do nothing, so the view is still the active one.
    EXPECT_EQ(bed_.Frame()->GetActiveView(), view);
    // Leaves for another view first, so that the Show below is a true entry, the point at which
    // the same view object gets a new target.
    bed_.Frame()->ShowPOIMainView(true);
    ASSERT_EQ(Show(), view);
    EXPECT_TRUE(view->GetTarget()) << "a new one";
}

} // namespace
