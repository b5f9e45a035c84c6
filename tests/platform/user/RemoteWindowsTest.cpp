// Windows of another process of the user: found by title, WM_COPYDATA handed over with
// its bytes, no pointer carried across, found while a handed-over message is still being
// handled, and nothing for another user.

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::wstring> received;
std::vector<UINT> privateMessages;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        std::wstring text;
        platform::CopyDataText(reinterpret_cast<const COPYDATASTRUCT*>(lParam), text);
        received.push_back(text);
        return 7;
    }
    if (message >= WM_USER) {
        privateMessages.push_back(message);
        return 9;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window whose WM_COPYDATA handler runs a message loop of its own, as a box opened for the
// handed-over text does, until WM_USER + 7 arrives; it writes a byte to holdBegun once the
// loop runs.
int holdBegun = -1;
bool holdReleased = false;

LRESULT CALLBACK HoldingReceiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        holdReleased = false;
        const char begun = 1;
        if (write(holdBegun, &begun, 1) != 1)
            return 0;
        // Bounded by a generous limit: the other process releases it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!holdReleased && std::chrono::steady_clock::now() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG queued;
            while (PeekMessageW(&queued, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&queued);
        }
        return holdReleased ? 7 : 0;
    }
    if (message == WM_USER + 7) {
        holdReleased = true;
        return 9;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class RemoteWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ruvato-remote-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        setenv("RUVATO_LOCK_DIR", folder_.c_str(), 1);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Receiver;
        windowClass.lpszClassName = L"RemoteWindowsTest";
        RegisterClassW(&windowClass);
        title_ = L"Remote " + std::to_wstring(getpid());
        window_ = CreateWindowExW(0, L"RemoteWindowsTest", title_.c_str(), WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, nullptr, nullptr);
        platform::PublishTopLevelWindows();
        received.clear();
        privateMessages.clear();
    }
    void TearDown() override {
        DestroyWindow(window_);
        platform::WithdrawTopLevelWindows();
        unsetenv("RUVATO_LOCK_DIR");
        std::filesystem::remove_all(folder_);
    }

    // Runs the child's part and serves this process's messages until it ends; answers its
    // exit code.
    template <typename Child> int InChild(Child child) {
        pid_t pid = fork();
        if (pid == 0) {
            // The child's copy of the window goes: it must find the parent's.
            DestroyWindow(window_);
            _exit(child());
        }
        int status = 0;
        // Bounded by a generous limit: the child ends by itself.
        for (int i = 0; i < 60000; ++i) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            Sleep(1); // polls the child's end; the messages it sends wake nothing here
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    std::string folder_;
    std::wstring title_;
    HWND window_ = nullptr;
};

RUVATO_THREADED_SUITE(RemoteWindowsTest);

TEST_F(RemoteWindowsTest, AnotherProcessFindsTheWindowAndHandsTextOver) {
    const std::wstring title = title_;
    const int code = InChild([title] {
        HWND found = FindWindowW(nullptr, title.c_str());
        if (found == nullptr)
            return 1;
        const char16_t text[] = u"Bramwick";
        COPYDATASTRUCT data{0, sizeof text, const_cast<char16_t*>(text)};
        if (SendMessageW(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) != 7)
            return 2;
        if (SendMessageW(found, WM_USER + 5, 3, 0) != 9)
            return 3;
        // A pointer means nothing over there: the message does not cross.
        if (SendMessageW(found, WM_USER + 6, 0, reinterpret_cast<LPARAM>(&data)) != 0)
            return 4;
        if (FindWindowW(nullptr, L"no such window") != nullptr)
            return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(received, std::vector<std::wstring>{L"Bramwick"});
    EXPECT_EQ(privateMessages, std::vector<UINT>{WM_USER + 5});
}

// While the window's thread is still handling text that one process handed over, another
// process finds the window and its message is handled in the loop that runs.
TEST_F(RemoteWindowsTest, AWindowIsFoundWhileItHandlesAHandedOverMessage) {
    WNDCLASSW holdingClass{};
    holdingClass.lpfnWndProc = &HoldingReceiver;
    holdingClass.lpszClassName = L"RemoteWindowsHoldTest";
    RegisterClassW(&holdingClass);
    const std::wstring title = L"Holding " + std::to_wstring(getpid());
    HWND holder = CreateWindowExW(0, L"RemoteWindowsHoldTest", title.c_str(), WS_POPUP, 0, 0, 10,
                                  10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
    int begun[2] = {-1, -1};
    ASSERT_EQ(pipe(begun), 0);
    holdBegun = begun[1];
    // The process that hands text over; it waits for the answer (ended by its own limit).
    const pid_t handing = fork();
    if (handing == 0) {
        DestroyWindow(holder);
        DestroyWindow(window_);
        HWND found = FindWindowW(nullptr, title.c_str());
        const char16_t text[] = u"Mill Lane";
        COPYDATASTRUCT data{0, sizeof text, const_cast<char16_t*>(text)};
        _exit(found != nullptr &&
                      SendMessageW(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == 7
                  ? 0
                  : 1);
    }
    ASSERT_GT(handing, 0);
    // The one that looks for the window once the text is being handled.
    const int code = InChild([&] {
        DestroyWindow(holder);
        pollfd wait{begun[0], POLLIN, 0};
        if (poll(&wait, 1, 60000) != 1)
            return 2;
        HWND again = FindWindowW(nullptr, title.c_str());
        if (again == nullptr)
            return 3;
        return SendMessageW(again, WM_USER + 7, 0, 0) == 9 ? 0 : 4;
    });
    int status = 0;
    waitpid(handing, &status, 0);
    close(begun[0]);
    close(begun[1]);
    holdBegun = -1;
    DestroyWindow(holder);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(holdReleased);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(RemoteWindowsTest, AWithdrawnWindowIsNotFound) {
    platform::WithdrawTopLevelWindows();
    const std::wstring title = title_;
    EXPECT_EQ(InChild([title] { return FindWindowW(nullptr, title.c_str()) == nullptr ? 0 : 1; }),
              0);
}

TEST_F(RemoteWindowsTest, AnotherUsersProcessFindsNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to become another user";
    const std::wstring title = title_;
    const int code = InChild([title] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 2;
        return FindWindowW(nullptr, title.c_str()) == nullptr ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(received.empty());
}

} // namespace
