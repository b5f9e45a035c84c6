// The dialogs as the map view and the device panels reach them: the TMC dialog opened from
// the title bar, whose close has the map view check the route against what it committed;
// the on-route question; and the device panels' demo timer on the program's map view.

#include "ui/dialogs/TrafficDialogs.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/dialogs/DialogTestBed.h"
#include "tests/support/ui/views/ManagersCore.h"
#include "ui/dialogs/CAssistantDialog.h"
#include "ui/dialogs/CTmcDialog.h"
#include "ui/dialogs/DevicePanelServices.h"
#include "ui/shell/ShellStatusServices.h"
#include "ui/views/CMapView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::DialogBed;
using test_support::ManagersCore;
using test_support::RunModal;

// Runs the traffic dialogs in a dialog bed over a traffic manager that writes its accepts,
// removals and route checks as text into calls. The bed's factory makes a TmcMapCore, which hands
// out the one manager kept in its static pointer, so the fixture fills that pointer before it
// builds the bed and empties it after the bed is gone. The tests drive the dialogs with command
// messages and read the outcome from calls, from a dialog's result or from the map view.
class CommitTmc : public TMCManagerImpl {
public:
    CommitTmc() : TMCManagerImpl(L"") {}
    const std::vector<TMCMessage>* getMessageList() override { return &messages; }
    std::uint32_t getTMCMode() override { return 2; }
    std::int32_t acceptMessage(std::uint32_t id) override {
        calls.push_back("accept(" + std::to_string(id) + ")");
        return 0;
    }
    std::int32_t removeMessage(std::uint32_t id) override {
        calls.push_back("remove(" + std::to_string(id) + ")");
        return 0;
    }
    // The text keeps whether a callback came along, so a check made without the progress dialog
    // reads "check(none)" and fails the comparison.
    void checkRouteCollision(IProgressCallback* progress) override {
        calls.push_back(std::string("check(") + (progress ? "progress" : "none") + ")");
    }
    std::vector<TMCMessage> messages;
    std::vector<std::string> calls;
};

class TmcMapCore : public ManagersCore {
public:
    vexo::IntfPtr<TMCManagerImpl>& getTMCManager(vexo::IntfPtr<TMCManagerImpl>& out,
                                                 bool) override {
        out = tmc;
        return out;
    }
    // Static because the core is made inside the bed's factory, where the fixture keeps no pointer
    // to it. It has to hold the manager before the bed asks for a core.
    static inline vexo::IntfPtr<TMCManagerImpl> tmc;
};

class TrafficDialogsTest : public ::testing::Test {
protected:
    TrafficDialogsTest() {
        // fake_ is a plain pointer for reading the record; the counted pointer in TmcMapCore::tmc
        // is what holds the manager for the length of a test.
        fake_ = new CommitTmc;
        TmcMapCore::tmc =
            vexo::IntfPtr<TMCManagerImpl>(vexo::RefCntPtr<TMCManagerImpl, vexo::MTModel>(fake_));
        bed_ = std::make_unique<DialogBed>("", [](NavLibCorePtr& out, const std::uint32_t*) {
            out = NavLibCorePtr(new TmcMapCore);
        });
        ITrafficDialogs::Set(&dialogs_);
        // Handles what the set-up left in the queue, so that a test sees only the messages it
        // causes itself.
        test_support::PumpMessages();
    }
    // The bed goes first, while the dialogs and the manager are still registered. Left to the
    // member destructors, it would go only after this body had already cleared both.
    ~TrafficDialogsTest() override {
        bed_.reset();
        ITrafficDialogs::Set(nullptr);
        TmcMapCore::tmc = vexo::IntfPtr<TMCManagerImpl>();
    }

    TrafficDialogs dialogs_;
    CommitTmc* fake_ = nullptr;
    std::unique_ptr<DialogBed> bed_;
};
RUVATO_THREADED_SUITE(TrafficDialogsTest);

TMCMessage Message(std::uint32_t id, std::int32_t state) {
    TMCMessage m;
    m.m_id = id;
    m.m_state = state;
    m.m_summary = L"Jam " + std::to_wstring(id);
    return m;
}

TEST_F(TrafficDialogsTest, TheTitleBarsTrafficScreenClosedWithChangesHasTheMapViewCheckTheRoute) {
    ASSERT_NE(TrafficDialogs::MapView(), nullptr);
    // Only 11 gets the status command below, so 12 must not turn up in calls.
    fake_->messages = {Message(11, 1), Message(12, 0)};
    ShellStatusServices services;
    std::unique_ptr<IModalDialog> dialog = services.CreateTmcDialog(bed_->Frame(), nullptr);
    auto* tmc = dynamic_cast<CTmcDialog*>(dialog.get());
    ASSERT_NE(tmc, nullptr);
    // The lambda acts while the dialog is open. It selects no entry first, so the status command
    // falls on 11, the first of the list.
    RunModal(*tmc, [&] {
        tmc->SendMessage(WM_COMMAND, CTmcDialog::kStatusId, 0); // 11: avoid it after all
        tmc->SendMessage(WM_COMMAND, CTmcDialog::kCloseId, 0);
    });
    // The map view's summary runs on its own message, with the real progress dialog.
    test_support::PumpMessages();
    // The order counts: the change is committed first, and the check then runs against the
    // committed state.
    EXPECT_EQ(fake_->calls, (std::vector<std::string>{"accept(11)", "check(progress)"}));
    // The window must take input again once the progress dialog has gone.
    EXPECT_TRUE(IsWindowEnabled(TrafficDialogs::MapView()->m_hWnd));

    // Back commits nothing, and nothing is checked.
    fake_->calls.clear();
    std::unique_ptr<IModalDialog> again = services.CreateTmcDialog(bed_->Frame(), nullptr);
    auto* back = dynamic_cast<CTmcDialog*>(again.get());
    ASSERT_NE(back, nullptr);
    RunModal(*back, [&] { back->EndDialog(IDCANCEL); });
    test_support::PumpMessages();
    EXPECT_TRUE(fake_->calls.empty());
}

TEST_F(TrafficDialogsTest, TheOnRouteQuestionAnswersItsButton) {
    TMCCollisionEntry entry;
    entry.message = Message(5, 2);
    // The answer is set up before the question is asked, because AskTmcOnRoute returns only after
    // its dialog has closed. The command id 5 sent here comes back as the result.
    test_support::OnNextDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, 5, 0); });
    EXPECT_EQ(dialogs_.AskTmcOnRoute(bed_->Frame(), entry), 5);
}

TEST_F(TrafficDialogsTest, TheDevicePanelsRunAndStopTheMapViewsDemoTimer) {
    CMapView* view = TrafficDialogs::MapView();
    ASSERT_NE(view, nullptr);
    DevicePanelServices panels;
    // The panels are given no view, so the flag read below shows that they found the program's map
    // view by themselves.
    panels.SetDemoTimer(true);
    EXPECT_EQ(view->m_demoTimerRunning.load(), 1);
    panels.SetDemoTimer(false);
    EXPECT_EQ(view->m_demoTimerRunning.load(), 0);
}

TEST_F(TrafficDialogsTest, TheDevicePanelsRunTheFirstRunAssistantModally) {
    std::size_t pages = 0;
    test_support::OnNextDialog([&](CDialog& dialog) {
        // The count is taken while the dialog exists. Another kind of dialog leaves pages at 0,
        // which fails the check below, and is still ended so that the modal call returns.
        if (auto* assistant = dynamic_cast<CAssistantDialog*>(&dialog))
            pages = assistant->GetPageCount();
        dialog.EndDialog(IDCANCEL);
    });
    DevicePanelServices panels;
    panels.RunFirstRunAssistant(bed_->Document()->GetNavLibCore(), nullptr);
    EXPECT_EQ(pages, 4u); // intro 1, 2, 3 and 5: no totalnumber given
}

} // namespace
