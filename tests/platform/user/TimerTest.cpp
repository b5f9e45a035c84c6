#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow() {
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = Quiet;
    wndClass.lpszClassName = L"Timed";
    RegisterClassW(&wndClass);
    return CreateWindowExW(0, L"Timed", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// The ids of the WM_TIMER messages waiting now, each taken once.
std::vector<UINT_PTR> DueTimers() {
    std::vector<UINT_PTR> ids;
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ids.push_back(message.wParam);
    return ids;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFakeTickCount(kStart); }
    void TearDown() override { platform::UseRealTickCount(); }
    // Close to the 32-bit wrap, so the periods below run across it.
    static constexpr DWORD kStart = 0xFFFFFF00u;
};

TEST_F(TimerTest, AWindowTimerComesOncePerPeriod) {
    HWND window = MakeWindow();
    EXPECT_EQ(SetTimer(window, 7, 0x180, nullptr), 7u);
    EXPECT_TRUE(DueTimers().empty());
    platform::SetFakeTickCount(kStart + 0x17F);
    EXPECT_TRUE(DueTimers().empty());
    platform::SetFakeTickCount(kStart + 0x180); // past the wrap
    EXPECT_EQ(DueTimers(), std::vector<UINT_PTR>{7});
    // Late by several periods, it still comes once.
    platform::SetFakeTickCount(kStart + 0x180 * 5);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_TRUE(DueTimers().empty());

    // Replacing the timer restarts its period; killing it ends it.
    platform::SetFakeTickCount(kStart + 0x1000);
    SetTimer(window, 7, 100, nullptr);
    platform::SetFakeTickCount(kStart + 0x1000 + 99);
    EXPECT_TRUE(DueTimers().empty());
    EXPECT_TRUE(KillTimer(window, 7));
    platform::SetFakeTickCount(kStart + 0x2000);
    EXPECT_TRUE(DueTimers().empty());
    EXPECT_FALSE(KillTimer(window, 7));
    DestroyWindow(window);
}

TEST_F(TimerTest, TimersWaitBehindPostedMessages) {
    HWND window = MakeWindow();
    SetTimer(window, 1, 10, nullptr);
    platform::SetFakeTickCount(kStart + 10);
    PostMessageW(window, WM_USER, 0, 0);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    DestroyWindow(window);
}

std::vector<UINT_PTR> called;

void CALLBACK OnTimer(HWND, UINT message, UINT_PTR id, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    called.push_back(id);
}

TEST_F(TimerTest, ThreadTimersGetTheirOwnIdsAndCallTheirProcedure) {
    called.clear();
    const UINT_PTR first = SetTimer(nullptr, 0, 50, OnTimer);
    const UINT_PTR second = SetTimer(nullptr, 0, 50, OnTimer);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    platform::SetFakeTickCount(kStart + 50);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_EQ(called, (std::vector<UINT_PTR>{first, second}));

    // A WM_TIMER posted by anyone never turns its lParam into a call.
    called.clear();
    EXPECT_TRUE(KillTimer(nullptr, first));
    PostMessageW(nullptr, WM_TIMER, first, reinterpret_cast<LPARAM>(&OnTimer));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(&message), 0);
    EXPECT_TRUE(called.empty());
    KillTimer(nullptr, second);
}

TEST_F(TimerTest, AWaitingLoopWakesForADueTimer) {
    // Real time here: GetMessageW sleeps until the timer is due.
    platform::UseRealTickCount();
    HWND window = MakeWindow();
    // Read the clock before the timer starts: its period counts from SetTimer.
    const DWORD before = GetTickCount();
    SetTimer(window, 3, 20, nullptr);
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_GE(GetTickCount() - before, 20u);
    DestroyWindow(window);
}

} // namespace
