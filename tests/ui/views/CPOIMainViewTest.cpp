// The points-of-interest menu: "nearest" follows the GPS fix while the menu is shown, the
// reports posted from the GPS manager's thread; the three buttons lead to their views.

#include "ui/views/CPOIMainView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/views/CPOINationalView.h"
#include "ui/views/CPOINearestView.h"
#include "ui/views/CPOIOtherView.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using test_support::PoiCore;
using test_support::PoiLibraryScope;
using test_support::ProgramBed;
using test_support::PumpMessages;
using test_support::PumpUntil;
using test_support::RecordingPoiDialogs;
using test_support::ReportingGps;

// The GPS source in library_ plays the reports, and the menu's buttons show what arrived. Reports
// cross threads, so a test has to handle messages before it can expect a button to change.
class CPOIMainViewTest : public ::testing::Test {
protected:
    CPOIMainView* ShowMenu() {
        // Going through the frame makes this a real entry each time; the frame hands back the same
        // view object, which the later tests compare by pointer.
        bed_.Frame()->ShowPOIMainView(true);
        PumpMessages();
        return dynamic_cast<CPOIMainView*>(bed_.Frame()->GetActiveView());
    }
    // A report from another thread, as the GPS manager fires it from its own.
    void ReportFromGpsThread(std::int32_t status) {
        std::thread gps([&] { library_.Gps().Report(ReportingGps::Fix(status)); });
        // Joining guarantees that the report has been fired on return, but not that the menu has
        // acted on it: that waits until the test's thread handles its messages. It also keeps the
        // captured status alive for the thread.
        gps.join();
    }

    // Members are built in this order and destroyed in reverse, so the library with its GPS source
    // exists before the program starts and outlives it.
    PoiLibraryScope library_;
    ProgramBed bed_{"", &PoiCore::Make};
    RecordingPoiDialogs dialogs_;
};
RUVATO_THREADED_SUITE(CPOIMainViewTest);

// The fix goes from none to valid, lost and valid again, so both directions are covered and a
// single change cannot pass the test. The other two buttons stay enabled throughout, as they do
// not depend on a position.
TEST_F(CPOIMainViewTest, NearestFollowsTheFixWhileShown) {
    CPOIMainView* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->NearestButton().IsWindowEnabled()) << "no fix on entry";
    EXPECT_TRUE(menu->NationalButton().IsWindowEnabled());
    EXPECT_TRUE(menu->OtherButton().IsWindowEnabled());

    ReportFromGpsThread(GPSInfo::kValidFix);
    EXPECT_TRUE(PumpUntil([&] { return menu->NearestButton().IsWindowEnabled(); }));
    ReportFromGpsThread(GPSInfo::kNoFix);
    EXPECT_TRUE(PumpUntil([&] { return !menu->NearestButton().IsWindowEnabled(); }));
    ReportFromGpsThread(GPSInfo::kValidFix);
    EXPECT_TRUE(PumpUntil([&] { return menu->NearestButton().IsWindowEnabled(); }));
    EXPECT_TRUE(menu->NationalButton().IsWindowEnabled());
    EXPECT_TRUE(menu->OtherButton().IsWindowEnabled());
}

TEST_F(CPOIMainViewTest, AfterLeavingNoReportReachesTheMenu) {
    // Reported before the menu exists on screen: the button must take the current state on entry,
    // without waiting for the next report.
    library_.Gps().Report(ReportingGps::Fix(GPSInfo::kValidFix));
    CPOIMainView* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->NearestButton().IsWindowEnabled());
    // Taken while the menu is connected. Other listeners may be counted too, so the later check
    // compares with this number less one and not with zero.
    const std::size_t connected = library_.Gps().statusEvent.event()->connectionCount();
    // Posted before the menu is left, handled after.
    ReportFromGpsThread(GPSInfo::kNoFix);
    bed_.Frame()->ShowPOIOtherView(true);
    // Fired after it is left.
    ReportFromGpsThread(GPSInfo::kNoData);
    PumpMessages();
    // Both late reports, kNoFix and kNoData, would disable the button, so its being enabled proves
    // that neither got through.
    EXPECT_TRUE(menu->NearestButton().IsWindowEnabled());
    EXPECT_EQ(library_.Gps().statusEvent.event()->connectionCount(), connected - 1)
        << "the menu is disconnected";

    // Shown again: the current state, and live again.
    ASSERT_EQ(ShowMenu(), menu);
    // The last report was kNoData, so the button left enabled above must be disabled by the entry
    // itself.
    EXPECT_FALSE(menu->NearestButton().IsWindowEnabled());
    ReportFromGpsThread(GPSInfo::kValidFix);
    EXPECT_TRUE(PumpUntil([&] { return menu->NearestButton().IsWindowEnabled(); }));
}

TEST_F(CPOIMainViewTest, EachButtonShowsItsViewInTheHistory) {
    struct Case {
        UINT id;
        CRuntimeClass* view;
    };
    const Case cases[] = {{CPOIMainView::kNearestId, RUNTIME_CLASS(CPOINearestView)},
                          {CPOIMainView::kNationalId, RUNTIME_CLASS(CPOINationalView)},
                          {CPOIMainView::kOtherId, RUNTIME_CLASS(CPOIOtherView)}};
    // Each round enters the menu, presses one button and goes back. GoBack succeeding and landing
    // on the same menu object shows that the new view was put on the history and did not replace
    // the menu there.
    for (const Case& c : cases) {
        CPOIMainView* menu = ShowMenu();
        ASSERT_NE(menu, nullptr);
        menu->SendMessage(WM_COMMAND, c.id, 0);
        PumpMessages();
        EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(c.view)) << c.id;
        ASSERT_TRUE(bed_.Frame()->GoBack()) << c.id;
        EXPECT_EQ(bed_.Frame()->GetActiveView(), menu) << c.id;
    }
}

TEST_F(CPOIMainViewTest, TextsComeFromTheLanguageLibrary) {
    // The wording is made up for this test, so a match cannot come from a text built into the
    // buttons. Number 22 feeds the nearest button, 23 the national one, 24 the other one and 807
    // the title.
    test_support::TextModule texts("22 Nearby\n23 Whole country\n24 Other city\n807 POI\n");
    CPOIMainView* menu = ShowMenu();
    ASSERT_NE(menu, nullptr);
    menu->OnLanguageChanged(texts.Handle());
    CString text;
    menu->NearestButton().GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"Nearby");
    menu->NationalButton().GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"Whole country");
    menu->OtherButton().GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"Other city");
    EXPECT_EQ(std::wstring(menu->GetTitle().GetText()), L"POI");
}

} // namespace
