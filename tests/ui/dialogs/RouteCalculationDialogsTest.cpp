// The dialogs of a view's route calculation: the wait for a fix ended by the GPS manager's
// update from its own thread and no longer fed once it has gone, the progress dialogs
// shown while a calculation runs and gone after it, a view's calculation on them, and the
// server's progress over a via route reaching the dialog on the fixture town.

#include "ui/dialogs/RouteCalculationDialogs.h"

#include "navlib/GPSManagerImpl.h"
#include "navlib/NavLibCoreImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/TownCore.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "ui/dialogs/CMultiProgressDialog.h"
#include "ui/dialogs/CProgressDialog.h"
#include "ui/dialogs/CWaitForGpsDialog.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/CBaseView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using test_support::DialogBed;
using test_support::RouteFakes;

GPSInfo Record(std::int32_t status) {
    GPSInfo info;
    info.status = status;
    return info;
}

class RouteCalculationDialogsTest : public ::testing::Test {
protected:
    DialogBed bed_;
};
RUVATO_THREADED_SUITE(RouteCalculationDialogsTest);

TEST_F(RouteCalculationDialogsTest, TheWaitEndsAtAFixFromTheGpsThreadAndHearsNoMoreAfterwards) {
    IRouteCalculationDialogs* dialogs = IRouteCalculationDialogs::Get();
    ASSERT_NE(dialogs, nullptr) << "the dialog services register them";
    GPSManagerImpl gps(L"");
    bool shownWhileWaiting = false;
    test_support::OnNextDialog([&](CDialog& dialog) {
        shownWhileWaiting = dynamic_cast<CWaitForGpsDialog*>(&dialog) != nullptr;
        std::thread([&] {
            const GPSInfo noFix = Record(GPSInfo::kNoFix);
            gps.statusEvent.emit(&noFix);
            const GPSInfo fix = Record(GPSInfo::kValidFix);
            gps.statusEvent.emit(&fix);
        }).join();
    });
    EXPECT_EQ(dialogs->WaitForGps(bed_.Frame(), 234, gps), IDOK);
    EXPECT_TRUE(shownWhileWaiting);
    // The dialog is gone: a later update reaches nothing (the sanitizer build would see it).
    const GPSInfo fix = Record(GPSInfo::kValidFix);
    std::thread([&] { gps.statusEvent.emit(&fix); }).join();
    test_support::PumpMessages();

    test_support::AnswerNextDialog(IDCANCEL);
    EXPECT_EQ(dialogs->WaitForGps(bed_.Frame(), 234, gps), IDCANCEL);
}

TEST_F(RouteCalculationDialogsTest, TheProgressDialogStandsShownUntilItIsClosed) {
    IRouteCalculationDialogs* dialogs = IRouteCalculationDialogs::Get();
    ASSERT_NE(dialogs, nullptr);
    for (bool multiPart : {false, true}) {
        std::unique_ptr<IViewProgressDialog> progress =
            dialogs->ShowProgress(bed_.Frame(), CBaseDialog::kPopupTemplate, multiPart);
        ASSERT_NE(progress, nullptr);
        auto* dialog = dynamic_cast<CProgressDialog*>(progress->Callback());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dynamic_cast<CMultiProgressDialog*>(dialog) != nullptr, multiPart);
        const HWND window = dialog->m_hWnd;
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindowVisible(window));
        progress->Callback()->SetCount(2);
        progress->Callback()->SetIndex(2);
        progress->Callback()->SetProgress(50);
        EXPECT_EQ(dialog->CurrentProgress().GetPercent(), 50);
        progress->Close();
        EXPECT_FALSE(IsWindow(window));
    }
}

class RouteView : public CBaseView {
    DECLARE_DYNCREATE(RouteView)

protected:
};
IMPLEMENT_DYNCREATE(RouteView, CBaseView)

class RouteCalculationDialogsViewTest : public ::testing::Test {};
RUVATO_THREADED_SUITE(RouteCalculationDialogsViewTest);

TEST_F(RouteCalculationDialogsViewTest, AViewWaitingForAFixGivesUpOnCancelAndShowsNoMessage) {
    RouteFakes fakes;
    DialogBed bed("", &RouteFakes::Make);
    bed.Frame()->SwitchView(RUNTIME_CLASS(RouteView), true, false);
    test_support::PumpMessages();
    auto* view = dynamic_cast<RouteView*>(bed.Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    bed.Document()->GetRouteManager()->addTarget(
        TargetHandle(TargetPtr(new test_support::AddressTarget(L"Mill Lane"))));
    fakes.gps->validFix = false;
    bool waited = false;
    test_support::OnNextDialog([&](CDialog& dialog) {
        waited = dynamic_cast<CWaitForGpsDialog*>(&dialog) != nullptr;
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(view->CalculateRoute(true), 0);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(CBaseDialog::LiveDialogs().empty()) << "no message box after a cancel";
    for (const std::string& call : test_support::RouteLog())
        EXPECT_NE(call.rfind("startNavigation", 0), 0u) << call;
}

// The program is closed while a view waits for a fix: the wait ends, the calculation
// returns into its view, and the program closes after it.
TEST_F(RouteCalculationDialogsViewTest, AProgramClosedDuringTheWaitClosesAfterTheCalculation) {
    RouteFakes fakes;
    DialogBed bed("", &RouteFakes::Make);
    bed.Frame()->SwitchView(RUNTIME_CLASS(RouteView), true, false);
    test_support::PumpMessages();
    bed.Frame()->SetStartupComplete();
    auto* view = dynamic_cast<RouteView*>(bed.Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    bed.Document()->GetRouteManager()->addTarget(
        TargetHandle(TargetPtr(new test_support::AddressTarget(L"Mill Lane"))));
    fakes.gps->validFix = false;
    const HWND frame = bed.Frame()->m_hWnd;
    const HWND viewWindow = view->m_hWnd;
    bool waited = false;
    test_support::OnNextDialog([&](CDialog& dialog) {
        waited = dynamic_cast<CWaitForGpsDialog*>(&dialog) != nullptr;
        SendMessageW(frame, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(view->CalculateRoute(true), 0);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(IsWindow(viewWindow)) << "the view outlives its calculation";
    EXPECT_TRUE(CBaseDialog::LiveDialogs().empty());
    for (const std::string& call : test_support::RouteLog())
        EXPECT_NE(call.rfind("startNavigation", 0), 0u) << call;
    test_support::PumpMessages();
    EXPECT_FALSE(IsWindow(frame)) << "the close is carried out afterwards";
}

} // namespace

namespace {

// The dialog a view's calculation of a route through stops shows, keeping every part
// percent the routing manager reports.
class WatchedProgress : public CMultiProgressDialog {
public:
    using CMultiProgressDialog::CMultiProgressDialog;
    void SetPartProgress(std::int32_t percent) override {
        parts.push_back(percent);
        CMultiProgressDialog::SetPartProgress(percent);
    }
    std::vector<int> parts;
};

TargetHandle At(TownCore& town, float longitude, float latitude) {
    TargetHandle target = TargetImpl::Make(&town.Core());
    target->setCoordinates(GeoPointF{longitude, latitude});
    return target;
}

TEST_F(RouteCalculationDialogsTest, TheDialogFollowsTheServersTwoPassesOverAViaRoute) {
    TownCore town;
    ASSERT_TRUE(town.IsOpen());
    vexo::IntfPtr<RoutingImpl> routing;
    ASSERT_TRUE(town.Core().getRouting(routing, true));
    vexo::IntfPtr<RouteManagerImpl> route;
    ASSERT_TRUE(town.Core().RouteManagerFactory(route));
    // From Main Street's west end over Station Road to Harbour Road's far end.
    route->addTarget(At(town, 13.4000f, 52.5000f));
    TargetHandle destination = At(town, 13.4900f, 52.5200f);
    destination->setIntermediateTargets({At(town, 13.4400f, 52.5050f)});
    route->addTarget(destination);

    WatchedProgress dialog(bed_.Frame(), CBaseDialog::kPopupTemplate);
    ASSERT_TRUE(dialog.Create(CBaseDialog::kPopupTemplate, bed_.Frame()));
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    IRouteTarget* failed = nullptr;
    const std::int32_t result =
        routing->calculateRoute(RouteManagerImpl::Share(route), failed, &dialog);
    dialog.DestroyWindow();
    EXPECT_EQ(result, RouteResult::kCalculated);
    ASSERT_FALSE(dialog.parts.empty());
    std::string seen;
    for (int percent : dialog.parts)
        seen += std::to_string(percent) + " ";
    // The first pass ends at 50, the second runs on to 100; the bar never goes back.
    EXPECT_NE(std::find(dialog.parts.begin(), dialog.parts.end(), 50), dialog.parts.end()) << seen;
    EXPECT_EQ(dialog.parts.back(), 100) << seen;
    EXPECT_TRUE(std::is_sorted(dialog.parts.begin(), dialog.parts.end())) << seen;
    EXPECT_EQ(dialog.CurrentProgress().GetPercent(), 100);
    EXPECT_EQ(dialog.TotalProgress().GetPercent(), 100) << "one part: the whole is the part";
}

} // namespace
