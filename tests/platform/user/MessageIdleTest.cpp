// The idle test scripts wait for: nothing sent, posted or to paint on any thread, no quit
// and no timer due.

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(DWORD style) {
    static const bool registered = [] {
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = Quiet;
        wndClass.lpszClassName = L"IdleTest";
        return RegisterClassW(&wndClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"IdleTest", L"", style, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                           nullptr);
}

void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

class MessageIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetFakeTickCount(1000);
        window_ = MakeWindow(0);
        Pump();
    }
    void TearDown() override {
        DestroyWindow(window_);
        Pump();
        platform::UseRealTickCount();
    }
    HWND window_ = nullptr;
};
RUVATO_THREADED_SUITE(MessageIdleTest);

TEST_F(MessageIdleTest, PostedMessagesPaintsAndQuitKeepTheQueueBusyUntilTaken) {
    ASSERT_TRUE(platform::IsMessageIdle());
    PostMessageW(window_, WM_USER + 1, 0, 0);
    EXPECT_FALSE(platform::IsMessageIdle());
    Pump();
    EXPECT_TRUE(platform::IsMessageIdle());

    InvalidateRect(window_, nullptr, TRUE);
    EXPECT_FALSE(platform::IsMessageIdle()) << "a window to paint";
    Pump();
    EXPECT_TRUE(platform::IsMessageIdle());

    PostQuitMessage(3);
    EXPECT_FALSE(platform::IsMessageIdle());
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_TRUE(platform::IsMessageIdle());
}

TEST_F(MessageIdleTest, ATimerCountsOnceItIsDue) {
    ASSERT_NE(SetTimer(window_, 7, 500, nullptr), 0u);
    EXPECT_TRUE(platform::IsMessageIdle()) << "not due before 500 ms";
    platform::SetFakeTickCount(1499);
    EXPECT_TRUE(platform::IsMessageIdle());
    platform::SetFakeTickCount(1500);
    EXPECT_FALSE(platform::IsMessageIdle());
    Pump();
    EXPECT_TRUE(platform::IsMessageIdle()) << "the next one is due 500 ms later";
    KillTimer(window_, 7);
}

TEST_F(MessageIdleTest, AMessageForAnotherThreadCountsUntilThatThreadTakesIt) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE take = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId = 0;
    std::thread other([&] {
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        threadId = GetCurrentThreadId();
        SetEvent(ready);
        WaitForSingleObject(take, 10000);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ;
        SetEvent(taken);
        WaitForSingleObject(take, 10000);
    });
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(platform::IsMessageIdle());
    ASSERT_TRUE(PostThreadMessageW(threadId, WM_USER + 2, 0, 0));
    EXPECT_FALSE(platform::IsMessageIdle());
    SetEvent(take);
    ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(platform::IsMessageIdle());
    other.join();
    EXPECT_TRUE(platform::IsMessageIdle()) << "an ended thread's queue is gone";
    CloseHandle(ready);
    CloseHandle(take);
    CloseHandle(taken);
}

} // namespace
