// The single-instance check and the command-line hand-over, on fake mutexes and windows.

#include "ui/shell/CStrVanApp.h"

#include "platform/kernel/Kernel.h"
#include "ui/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs the application's start-up against a fake system and checks whether it goes on (TRUE) or
// leaves the work to an instance already there (FALSE). FakeSystem answers the questions about
// mutexes, waits and windows from fields that a test sets beforehand, and records what it was
// asked and sent. InitApplication asks for the start-up mutex first, then the shutdown mutex and
// then the one for the running program; if the first exists, it stops there.
constexpr const wchar_t* kPath = L"\\Storage Card\\Ruvato\\ruvato.exe";
// The same path with its backslashes turned into slashes. The mutex names are this text, alone or
// with a suffix.
constexpr const wchar_t* kSlash = L"/Storage Card/Ruvato/ruvato.exe";

// Mutexes that exist or not, a window found at the n-th attempt, and a record of what was
// sent.
class FakeSystem : public StartupSystem {
public:
    std::map<std::wstring, bool> existing; // name -> exists
    DWORD endupWait = WAIT_OBJECT_0;
    int windowAtTry = 0; // 0: never found
    HWND window = reinterpret_cast<HWND>(0x4242);

    int tries = 0;
    int pauses = 0;
    std::vector<std::wstring> created;
    std::vector<std::wstring> waited;
    std::vector<UINT> messages;
    std::vector<std::vector<std::uint16_t>> blocks;
    HWND foreground = nullptr;

    // The handle is the position of the name in handles_, counted from 1, so it is never null and
    // Wait can find the name again.
    HANDLE CreateMutex(const std::wstring& name, bool, bool& existed) override {
        created.push_back(name);
        // Asking count first keeps operator[] from adding a name that the test did not list.
        existed = existing.count(name) != 0 && existing[name];
        handles_.push_back(name);
        return reinterpret_cast<HANDLE>(handles_.size());
    }
    DWORD Wait(HANDLE handle, DWORD) override {
        // Takes the 1 off again. A handle that was not given out here makes at() throw instead of
        // reading a wrong name.
        waited.push_back(handles_.at(reinterpret_cast<std::size_t>(handle) - 1));
        return endupWait;
    }
    void Release(HANDLE) override {}
    void Close(HANDLE) override {}
    HWND FindWindow(const std::wstring& title) override {
        EXPECT_EQ(title, L"Strivane");
        ++tries;
        // Found from the given attempt onwards: with windowAtTry 3 the first two calls return null
        // and the third returns the window.
        return windowAtTry != 0 && tries >= windowAtTry ? window : nullptr;
    }
    LRESULT Send(HWND target, UINT message, WPARAM, LPARAM lParam) override {
        EXPECT_EQ(target, window);
        messages.push_back(message);
        if (message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* units = static_cast<const std::uint16_t*>(data->lpData);
            // The block is copied during the call, because the sender's memory need not outlast
            // it. cbData is in bytes, so half of it is the number of units, including the
            // terminating zero.
            blocks.emplace_back(units, units + data->cbData / 2);
        }
        return TRUE;
    }
    void SetForeground(HWND target) override { foreground = target; }
    // Checks the length of the pause but does not sleep, so the cases with several attempts take
    // no time.
    void IdlePause(DWORD milliseconds) override {
        EXPECT_EQ(milliseconds, 1000u);
        ++pauses;
    }
    std::wstring ProgramPath() override { return kPath; }

private:
    std::vector<std::wstring> handles_;
};

TEST(CStrVanAppTest, StartUpTable) {
    const std::wstring startup = std::wstring(kSlash) + L"_STARTUP";
    const std::wstring endup = std::wstring(kSlash) + L"_ENDUP";
    const std::wstring running = kSlash;
    struct Case {
        const char* what;
        bool starting, endingUp, runs;
        DWORD wait;
        int windowAtTry;
        const wchar_t* commandLine;
        // expected
        BOOL result;
        std::vector<UINT> messages;
        std::vector<std::uint16_t> bytes;
        int pauses;
    };
    // Pauses lie only between attempts: a window at the third try costs 2, and three failed tries
    // also cost 2, since none follows the last. When the wait for a closing instance times out,
    // the running mutex still decides, and the line is handed over.
    const Case cases[] = {
        {"first start", false, false, false, WAIT_OBJECT_0, 0, L"-home", TRUE, {}, {}, 0},
        {"another in its start-up",
         true,
         false,
         true,
         WAIT_OBJECT_0,
         1,
         L"-home",
         FALSE,
         {},
         {},
         0},
        {"running, -home",
         false,
         false,
         true,
         WAIT_OBJECT_0,
         1,
         L"-home",
         FALSE,
         {WM_FRAME_HOME},
         {},
         0},
        {"running, a target line",
         false,
         false,
         true,
         WAIT_OBJECT_0,
         1,
         L"Bramwick;Mill Lane",
         FALSE,
         {WM_COPYDATA},
         {'B', 'r', 'a', 'm', 'w', 'i', 'c', 'k', ';', 'M', 'i', 'l', 'l', ' ', 'L', 'a', 'n', 'e',
          0},
         0},
        {"running, empty line: foreground only",
         false,
         false,
         true,
         WAIT_OBJECT_0,
         1,
         L"",
         FALSE,
         {},
         {},
         0},
        {"running, window at the third try",
         false,
         false,
         true,
         WAIT_OBJECT_0,
         3,
         L"-home",
         FALSE,
         {WM_FRAME_HOME},
         {},
         2},
        {"running, no window in three tries: starts",
         false,
         false,
         true,
         WAIT_OBJECT_0,
         0,
         L"-home",
         TRUE,
         {},
         {},
         2},
        {"shutting down, window still there",
         false,
         true,
         true,
         WAIT_OBJECT_0,
         1,
         L"x",
         FALSE,
         {WM_COPYDATA},
         {'x', 0},
         0},
        {"shutting down past the wait: hands over and ends",
         false,
         true,
         true,
         WAIT_TIMEOUT,
         1,
         L"-home",
         FALSE,
         {WM_FRAME_HOME},
         {},
         0},
        {"shut down: the window went", false, true, false, WAIT_OBJECT_0, 0, L"", TRUE, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system for each case, so no record carries over. The test shares it with the
        // application in order to read the records afterwards.
        auto system = std::make_shared<FakeSystem>();
        system->existing = {{startup, c.starting}, {endup, c.endingUp}, {running, c.runs}};
        system->endupWait = c.wait;
        system->windowAtTry = c.windowAtTry;
        CStrVanApp app(system);
        app.m_lpCmdLine = c.commandLine;
        EXPECT_EQ(app.InitApplication(), c.result);
        EXPECT_EQ(system->messages, c.messages);
        // Rows without a text block leave bytes empty; for these the comparison of the messages
        // already shows that no WM_COPYDATA was sent.
        if (!c.bytes.empty()) {
            ASSERT_EQ(system->blocks.size(), 1u);
            EXPECT_EQ(system->blocks[0], c.bytes) << "cbData counts the terminating zero";
        }
        EXPECT_EQ(system->pauses, c.pauses);
        // Only the shutdown mutex is waited for, and only if it exists and no other start-up is
        // under way, because that case ends before the question comes up.
        EXPECT_EQ(system->waited, c.endingUp && !c.starting ? std::vector<std::wstring>{endup}
                                                            : std::vector<std::wstring>{});
        // The window comes to the front even when the command line is empty and no message is
        // sent.
        const bool handedOver = !c.starting && c.runs && c.windowAtTry != 0;
        EXPECT_EQ(system->foreground, handedOver ? system->window : nullptr);
        if (c.starting) {
            EXPECT_EQ(system->created, std::vector<std::wstring>{startup}) << "touches nothing";
        }
    }
}

TEST(CStrVanAppTest, MutexNamesAreTheSlashedProgramPath) {
    auto system = std::make_shared<FakeSystem>();
    CStrVanApp app(system);
    // No names are marked as existing, so this is a first start that gets through all three
    // mutexes and shows their order.
    app.InitApplication();
    EXPECT_EQ(system->created,
              (std::vector<std::wstring>{L"/Storage Card/Ruvato/ruvato.exe_STARTUP",
                                         L"/Storage Card/Ruvato/ruvato.exe_ENDUP",
                                         L"/Storage Card/Ruvato/ruvato.exe"}));
    // Asks for the shutdown mutex a second time, now to keep it, so that a later start finds it
    // and waits.
    app.HoldShutdownMutex();
    EXPECT_EQ(system->created.back(), L"/Storage Card/Ruvato/ruvato.exe_ENDUP");
    EXPECT_NE(app.ShutdownMutex(), nullptr);
}

} // namespace
