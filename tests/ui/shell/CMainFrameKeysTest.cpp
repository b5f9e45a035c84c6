// The main frame's hardware keys and the device events of "GID1:".

#include "ui/shell/CMainFrame.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/resources/Resources.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellViewClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sends key messages and device events to a real main frame and compares what reaches the view and
// the dialogs, both of which write to this one log. SetUp registers these doubles, Open writes the
// key table and then opens the document with its frame, and TearDown closes the frame before it
// withdraws the registrations. Open empties the log as its last step, so entries from the start-up
// do not count. Hot keys are looked at only after a WM_ACTIVATE, which the tests send themselves.
std::vector<std::string> calls;

// The hot key handlers only log their names, so the order in the log is the order of service. The
// set-up functions are empty because no test here looks at the screen.
class KeyView : public CView, public IShellView {
    DECLARE_DYNCREATE(KeyView)

public:
    void Activate(bool) override {}
    void AttachStatusControls() override {}
    void OnInitialUpdate() override {}
    void OnHotKeyReturn() override { calls.push_back("Return"); }
    void OnHotKeyUp() override { calls.push_back("Up"); }
    void OnHotKeyRight() override { calls.push_back("Right"); }
    void OnHotKeyDown() override { calls.push_back("Down"); }
    void OnHotKeyLeft() override { calls.push_back("Left"); }
    void OnHotKeyBack() override { calls.push_back("Back"); }
    void OnHotKeyZoomIn() override { calls.push_back("ZoomIn"); }
    void OnHotKeyInfo() override { calls.push_back("Info"); }
    void ReturnToMap() override { calls.push_back("ReturnToMap"); }
};
IMPLEMENT_DYNCREATE(KeyView, CView)

class RecordingDialogs : public IShellDialogs {
public:
    // Goes to the same log as ReturnToMap, which lets a test check which of the two came first.
    void CancelAllDialogs() override { calls.push_back("CancelAllDialogs"); }
    // Answers at once without a window; a real box would wait for a user and stop the test.
    INT_PTR MessageBox(CWnd*, UINT, UINT) override { return IDCANCEL; }
};

class CMainFrameKeysTest : public ::testing::Test {
protected:
    // KeyTableCases also calls this by hand after TearDown, so it has to restore everything that
    // TearDown withdrew.
    void SetUp() override {
        calls.clear();
        IShellDialogs::Set(&dialogs_);
        // The string has to name the folder that the next line creates and that Open writes
        // prefs.ini to.
        ASSERT_TRUE(platform::SetStringTable(nullptr, "65008 \\\\Config\\\\"));
        root_.MakeHostFolder(L"\\Config");
        CStrVanDoc::SetNavLibFactory(&RecordingNavLibCore::Make);
        ShellViewClasses::Register(ShellView::Map, RUNTIME_CLASS(KeyView));
    }
    // Takes lines of the form "Name=code". The file is written before the document opens, so the
    // new frame finds it; with no lines the section is empty and the built-in codes apply.
    void Open(const std::string& keys = "") {
        root_.WriteHostFile(L"\\Config\\prefs.ini", "[HardwareKeys]\r\n" + keys);
        templ_ = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CStrVanDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(KeyView));
        ASSERT_NE(templ_->OpenDocumentFile(nullptr, false), nullptr);
        frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
        Pump();
        calls.clear();
    }
    void TearDown() override {
        if (app_.m_pMainWnd != nullptr) {
            // A close during start-up is only deferred, so the start-up is declared complete
            // first. The block is skipped when a test has already closed the frame.
            frame_->SetStartupComplete();
            SendMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0);
        }
        Pump();
        platform::InstallDeviceEventDriver(false);
        CStrVanDoc::SetNavLibFactory(nullptr);
        ShellViewClasses::Register(ShellView::Map, nullptr);
        platform::RemoveStringTable(nullptr);
        IShellDialogs::Set(nullptr);
        RecordingNavLibCore::Calls().clear();
    }
    static void Pump() {
        MSG message;
        // PeekMessageW returns FALSE on an empty queue, so this handles what is there and does not
        // wait for more.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A hardware key pressed and released.
    static void Press(UINT key) {
        // Both halves are posted before the queue is pumped, as for a real key. A key registered
        // with MOD_KEYUP therefore yields two messages for one press.
        platform::PostKeyMessage(nullptr, true, key);
        platform::PostKeyMessage(nullptr, false, key);
        Pump();
    }
    // The frame's hot keys as (id, key, modifiers).
    std::vector<std::vector<int>> FrameHotKeys() const {
        std::vector<std::vector<int>> out;
        // The list can hold entries of other windows, hence the filter. Sorting makes the result
        // independent of the order of registration.
        for (const auto& entry : platform::RegisteredHotKeys())
            if (entry.window == frame_->m_hWnd)
                out.push_back({entry.id, static_cast<int>(entry.virtualKey),
                               static_cast<int>(entry.modifiers)});
        std::sort(out.begin(), out.end());
        return out;
    }
    bool FrameHolds(int id) const {
        auto keys = FrameHotKeys();
        return std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k[0] == id; });
    }

    // Members are destroyed in reverse order: the template goes before the application object, and
    // the device root goes last.
    TempDeviceRoot root_;
    RecordingDialogs dialogs_;
    CWinApp app_;
    std::unique_ptr<CSingleDocTemplate> templ_;
    CMainFrame* frame_ = nullptr;
};
RUVATO_THREADED_SUITE(CMainFrameKeysTest);

TEST_F(CMainFrameKeysTest, AKeyUpKeyIsServedOncePerPress) {
    Open();
    SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    const auto keys = FrameHotKeys();
    // The hot key's id is the key code itself: 0xC3 appears as both, and 38 is the value of VK_UP.
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::vector<int>{0xC3, 0xC3, MOD_KEYUP}),
              keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::vector<int>{38, VK_UP, 0}), keys.end());
    // Back (0xC3) is registered with MOD_KEYUP: its press and its release both arrive.
    Press(0xC3);
    Press(0xC6);
    // One entry for a key means that its second message was recognised as the release and dropped.
    EXPECT_EQ(calls, (std::vector<std::string>{"Back", "Info"}));
}

TEST_F(CMainFrameKeysTest, KeyTableCases) {
    struct Case {
        std::string keys;
        UINT pressed;
        std::vector<std::string> served;
        bool fixedUpHeld; // 0xBFD9 stays registered
    };
    const Case cases[] = {
        // The built-in Up is VK_UP: it replaces the fixed 0xBFD9.
        {"", VK_UP, {"Up"}, false},
        {"Up=38\r\n", VK_UP, {"Up"}, false},
        // Up on another code: the cursor key stays taken under 0xBFD9 and serves nothing.
        {"Up=200\r\n", VK_UP, {}, true},
        {"Up=200\r\n", 200, {"Up"}, true},
        // Two names with one code: the first of the table's order is served.
        {"Up=39\r\n", VK_RIGHT, {"Up"}, true},
        {"Info=193\r\nZoomIn=193\r\n", 193, {"ZoomIn"}, false},
    };
    // The key table belongs to one opening of the frame, so a case needs a fresh frame. The
    // closing SetUp leaves the fixture registered but without a frame, which is the state the
    // framework's own TearDown then meets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " key " + std::to_string(c.pressed));
        Open(c.keys);
        SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
        // Asked before the key press, as it concerns registration alone: with Up=200 nothing in
        // the table claims VK_UP, so the fixed entry remains.
        EXPECT_EQ(FrameHolds(0xBFD9), c.fixedUpHeld);
        Press(c.pressed);
        EXPECT_EQ(calls, c.served);
        TearDown();
        SetUp();
    }
}

TEST_F(CMainFrameKeysTest, DeactivationReleasesAndClickActivationRegisters) {
    Open();
    SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    // Five fixed keys and fourteen from the table, less the five that the table replaces, leave
    // 14.
    EXPECT_EQ(FrameHotKeys().size(), 5u + 14u - 5u); // the five fixed ones are replaced
    SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(FrameHotKeys().empty());
    // With nothing registered the press must not reach the view, although the window still exists.
    Press(VK_UP);
    EXPECT_TRUE(calls.empty());
    // WA_CLICKACTIVE is a different value from WA_ACTIVE, so a comparison with WA_ACTIVE alone
    // would miss it.
    SendMessageW(frame_->m_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    Press(VK_UP);
    EXPECT_EQ(calls, std::vector<std::string>{"Up"});
}

TEST_F(CMainFrameKeysTest, ADeviceEventReturnsToTheMapThenClosesTheDialogs) {
    // Comes before Open because the frame decides at its creation whether the event thread runs.
    platform::InstallDeviceEventDriver(true);
    Open();
    ASSERT_TRUE(frame_->IsDeviceEventThreadRunning());
    platform::FireDeviceEvent();
    // The thread posts the event; wait for it, bounded.
    for (int i = 0; i < 3000 && calls.empty(); ++i) {
        // Wakes early when a message arrives and otherwise after 10 ms, so 3000 rounds limit the
        // wait to about 30 seconds.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"ReturnToMap", "CancelAllDialogs"}));
    // Closing with no event pending releases the waiting thread and does not hang.
    frame_->SetStartupComplete();
    SendMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0);
    // TearDown sees the same null pointer and does not close the frame a second time.
    EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

TEST_F(CMainFrameKeysTest, WithoutTheDriverNoThreadRuns) {
    Open();
    EXPECT_FALSE(frame_->IsDeviceEventThreadRunning());
}

TEST_F(CMainFrameKeysTest, AnAlwaysFailingDriverEndsTheThreadAfterBoundedTries) {
    platform::InstallDeviceEventDriver(true);
    // Set before Open, so that the thread's very first wait already fails.
    platform::SetDeviceEventFailure(true);
    Open();
    for (int i = 0; i < 3000 && frame_->IsDeviceEventThreadRunning(); ++i)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    EXPECT_FALSE(frame_->IsDeviceEventThreadRunning());
    // The exact count shows both sides of the limit: the thread does not give up early and does
    // not try once more.
    EXPECT_EQ(platform::DeviceEventWaitCalls(),
              static_cast<unsigned>(CMainFrame::kMaxDeviceFailures));
}

} // namespace
