// The idle test scripts wait for: nothing sent, posted or to paint on any thread, no quit,
// no timer due, no thread handling a message, no pending work, no idle check busy; and the
// idle hook that runs a script from whatever message loop the thread is in.

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// BeginPaint and EndPaint mark the window as painted. Without them the paint request would stay,
// the window would keep the thread busy and a pump loop would go on getting WM_PAINT.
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
    // A static initialiser runs once in the process, so the class is registered by the first call
    // alone.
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

// Takes messages until none is left. That includes paints and due timers, which PeekMessageW makes
// up when the queue holds nothing else.
void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

class MessageIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time stands still at 1000 until a test moves it, so timers come due at exact values.
        platform::SetFakeTickCount(1000);
        window_ = MakeWindow(0);
        // Clears what creating the window left behind, as the tests start from an idle queue.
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
    // The quit is taken by hand and not by Pump, so that its kind can be checked.
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_TRUE(platform::IsMessageIdle());
}

TEST_F(MessageIdleTest, ATimerCountsOnceItIsDue) {
    ASSERT_NE(SetTimer(window_, 7, 500, nullptr), 0u);
    EXPECT_TRUE(platform::IsMessageIdle()) << "not due before 500 ms";
    // The timer was set at 1000 for 500 ms, so it is due at 1500: 1499 is the last idle tick.
    platform::SetFakeTickCount(1499);
    EXPECT_TRUE(platform::IsMessageIdle());
    platform::SetFakeTickCount(1500);
    EXPECT_FALSE(platform::IsMessageIdle());
    // With the clock held at 1500 the timer fires once and is next due at 2000, so the pump comes
    // to an end.
    Pump();
    EXPECT_TRUE(platform::IsMessageIdle()) << "the next one is due 500 ms later";
    KillTimer(window_, 7);
}

TEST_F(MessageIdleTest, AMessageForAnotherThreadCountsUntilThatThreadTakesIt) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The event stays set once it is signalled, so the one SetEvent lets the thread through both
    // of its waits.
    HANDLE take = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId = 0;
    std::thread other([&] {
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        // Written before ready is set and read only after the wait for it, which orders the two
        // threads.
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
    // Once joined the thread can have no queue that counts, whatever it held before.
    other.join();
    EXPECT_TRUE(platform::IsMessageIdle()) << "an ended thread's queue is gone";
    CloseHandle(ready);
    CloseHandle(take);
    CloseHandle(taken);
}

// A thread that handles a message with its queue empty is busy until it waits again.
TEST_F(MessageIdleTest, AThreadHandlingAMessageIsBusyUntilItWaitsAgain) {
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> threadId{0};
    std::atomic<int> handled{0};
    std::thread worker([&] {
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // makes the queue
        threadId = GetCurrentThreadId();
        SetEvent(ready);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // GetMessageW has already removed the message here, so what keeps the thread busy is
            // the handling and not its queue.
            SetEvent(entered);
            WaitForSingleObject(release, 10000); // the work after the message
            ++handled;
        }
    });
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(PostThreadMessageW(threadId, WM_USER + 3, 0, 0));
    ASSERT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(platform::IsMessageIdle()) << "the queue is empty but the message in hand";
    SetEvent(release);
    bool idle = false;
    // Setting the event doesn't tell when the worker is back in its wait, so the test polls, for
    // about 10 seconds at the most.
    for (int i = 0; i < 10000 && !idle; ++i) {
        idle = platform::IsMessageIdle();
        if (!idle)
            Sleep(1);
    }
    EXPECT_TRUE(idle);
    // Had idle been reported between the release and the increment, the count could still be 0.
    EXPECT_EQ(handled, 1) << "idle only once the work was done and the thread waits";
    // WM_QUIT makes GetMessageW return 0, which ends the worker's loop so that the join can
    // finish.
    ASSERT_TRUE(PostThreadMessageW(threadId, WM_QUIT, 0, 0));
    worker.join();
    CloseHandle(entered);
    CloseHandle(release);
    CloseHandle(ready);
}

TEST_F(MessageIdleTest, PendingWorkAndIdleChecksCountAsBusy) {
    ASSERT_TRUE(platform::IsMessageIdle());
    // Pending work is counted: two begins need two ends before the platform is idle again.
    platform::BeginPendingWork();
    platform::BeginPendingWork();
    EXPECT_FALSE(platform::IsMessageIdle());
    platform::EndPendingWork();
    EXPECT_FALSE(platform::IsMessageIdle()) << "one job is still open";
    platform::EndPendingWork();
    EXPECT_TRUE(platform::IsMessageIdle());

    bool busy = true;
    int owner = 0;
    // The check returns true while it is busy. The owner's address only serves as the key for
    // removing it, and the removal must come before busy goes out of scope, as the lambda refers
    // to it.
    platform::AddIdleCheck(&owner, [&busy] { return busy; });
    EXPECT_FALSE(platform::IsMessageIdle());
    busy = false;
    EXPECT_TRUE(platform::IsMessageIdle());
    // Busy again before the removal, so the idle result below shows that the check is no longer
    // asked.
    busy = true;
    platform::RemoveIdleCheck(&owner);
    EXPECT_TRUE(platform::IsMessageIdle());
}

// The hook runs only when everything is idle, in the modal loop of a message handler as in
// the outer loop, and not while another thread's work is pending.
TEST_F(MessageIdleTest, TheIdleHookRunsInEveryMessageLoopOnlyWhenIdle) {
    // The window procedure can't capture anything and its class is registered once, so it reaches
    // the current run's locals through static pointers set anew each time.
    static std::atomic<bool>* nestedEnded = nullptr;
    std::atomic<bool> ended{false};
    nestedEnded = &ended;
    static std::vector<std::string>* events = nullptr;
    std::vector<std::string> log;
    events = &log;
    static const bool registered = [] {
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) -> LRESULT {
            if (message == WM_USER + 1) {
                events->push_back("modal loop");
                MSG inner{};
                // The flag is tested before each wait: once the inner dispatch has set it, the
                // loop ends without waiting for another message.
                while (!*nestedEnded && GetMessageW(&inner, nullptr, 0, 0) > 0)
                    DispatchMessageW(&inner);
                events->push_back("modal loop ended");
                return 0;
            }
            if (message == WM_USER + 2) {
                *nestedEnded = true;
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        };
        wndClass.lpszClassName = L"IdleHookTest";
        return RegisterClassW(&wndClass) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND window = CreateWindowExW(0, L"IdleHookTest", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Pump();

    std::atomic<int> calls{0};
    std::atomic<bool> pendingSeen{false};
    std::thread worker;
    // Each call gives the loop a reason to go on. Call 1 posts the message that opens the modal
    // loop, call 2 starts work on another thread, call 3 ends the modal loop and call 4 posts the
    // quit from the outer one. Waiting in the inner GetMessageW counts as idle although the outer
    // handler has not returned.
    platform::SetMessageIdleHook([&] {
        EXPECT_TRUE(platform::IsMessageIdle());
        switch (++calls) {
        case 1:
            log.push_back("open the modal loop");
            PostMessageW(window, WM_USER + 1, 0, 0);
            return true;
        case 2:
            log.push_back("hook in the modal loop");
            // Work handed to another thread holds the hook back until it is done.
            platform::BeginPendingWork();
            worker = std::thread([&] {
                for (int i = 0; i < 50; ++i) {
                    // The counter stays at 2 while the hook is held back. A third call during
                    // these 50 rounds of about a millisecond would change it and be noticed.
                    if (calls != 2)
                        pendingSeen = true; // the hook ran while work was pending
                    Sleep(1);
                }
                platform::EndPendingWork();
            });
            return true;
        case 3:
            log.push_back("after the work");
            PostMessageW(window, WM_USER + 2, 0, 0);
            return true;
        default:
            log.push_back("outer loop");
            PostQuitMessage(0);
            return true;
        }
    });
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    platform::SetMessageIdleHook({});
    worker.join();
    EXPECT_FALSE(pendingSeen);
    // The hook's entries and the window procedure's share one log, so the order shows from which
    // loop a call was made.
    EXPECT_EQ(log, (std::vector<std::string>{"open the modal loop", "modal loop",
                                             "hook in the modal loop", "after the work",
                                             "modal loop ended", "outer loop"}));
    DestroyWindow(window);
    Pump();
}

} // namespace
