// The dialogs of a view's route calculation: the wait for a fix ended by the GPS manager's
// update from its own thread and no longer fed once it has gone, the progress dialogs
// shown while a calculation runs and gone after it, and a view's calculation on them.

#include "ui/dialogs/RouteCalculationDialogs.h"

#include "navlib/GPSManagerImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "ui/dialogs/CMultiProgressDialog.h"
#include "ui/dialogs/CProgressDialog.h"
#include "ui/dialogs/CWaitForGpsDialog.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/CBaseView.h"

#include <gtest/gtest.h>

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
    const wchar_t* Caption() const override { return L"Route"; }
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

} // namespace
