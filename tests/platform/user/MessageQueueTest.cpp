/*
 * Exercises a thread's message queue: taking by filter, quitting, sends between threads, the
 * posting limit and messages to destroyed windows. All windows share one procedure, which logs
 * each message with the thread it ran on and gives computed answers to a few WM_USER messages, so
 * a test can check both where a message ran and what came back. WindowThread supplies a second
 * thread with its own window and loop. The globals replyTo and postedSeen steer the procedure and
 * are set by a test before it sends or posts the message that needs them.
 */
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kLong = 10000; // generous bound for waits on other threads

struct Seen {
    UINT message;
    WPARAM wParam;
    DWORD thread;
};
std::mutex seenMutex;
std::vector<Seen> seen;
HWND replyTo = nullptr;      // when set, WM_USER + 2 sends WM_USER + 3 back to this window
HANDLE postedSeen = nullptr; // set when WM_USER + 7 arrives

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        // The lock ends before the SendMessageW below. That send can run Record on another thread,
        // which needs the same mutex while this call is still waiting for its answer.
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back({message, wParam, GetCurrentThreadId()});
    }
    if (message == WM_USER + 1)
        return static_cast<LRESULT>(wParam * 2);
    // Waits inside the procedure for the other window's answer: for wParam 5 the inner send gives
    // 105 and this returns 106.
    if (message == WM_USER + 2 && replyTo != nullptr)
        return SendMessageW(replyTo, WM_USER + 3, wParam, 0) + 1;
    if (message == WM_USER + 3)
        return static_cast<LRESULT>(wParam + 100);
    if (message == WM_USER + 7 && postedSeen != nullptr)
        SetEvent(postedSeen);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow() {
    // A class name is registered once; later calls go straight to creating the window, which
    // belongs to the calling thread and uses that thread's queue.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = Record;
        wndClass.lpszClassName = L"Queue";
        RegisterClassW(&wndClass);
        registered = true;
    }
    return CreateWindowExW(0, L"Queue", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// A thread that owns a window and runs a message loop until WM_QUIT.
class WindowThread {
public:
    WindowThread() {
        // Created before the thread that signals it. Waiting for it at the end of the constructor
        // is what makes window_ and threadId_ ready for the creating thread to read.
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this] {
            window_ = MakeWindow();
            threadId_ = GetCurrentThreadId();
            SetEvent(ready_);
            MSG message;
            // GetMessageW answers 0 for WM_QUIT and -1 on an error, so both end the loop. After
            // WM_QUIT, wParam holds the exit code.
            while (GetMessageW(&message, nullptr, 0, 0) > 0)
                DispatchMessageW(&message);
            quitCode_ = static_cast<int>(message.wParam);
        });
        EXPECT_EQ(WaitForSingleObject(ready_, kLong), WAIT_OBJECT_0);
    }
    ~WindowThread() {
        // After Join the thread is no longer joinable, so no second WM_QUIT is posted.
        if (thread_.joinable()) {
            PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
            thread_.join();
        }
        CloseHandle(ready_);
    }

    HWND Window() const { return window_; }
    DWORD ThreadId() const { return threadId_; }
    // Posts no WM_QUIT itself: the caller must have done so, or this waits forever.
    int Join() {
        thread_.join();
        return quitCode_;
    }

private:
    HANDLE ready_;
    std::thread thread_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    int quitCode_ = -1;
};

RUVATO_THREADED_SUITE(MessageQueueTest);

TEST(MessageQueueTest, PostedMessagesComeInOrderThroughTheFilter) {
    HWND window = MakeWindow();
    HWND other = MakeWindow();
    ASSERT_TRUE(PostMessageW(window, WM_USER + 10, 1, 0));
    ASSERT_TRUE(PostMessageW(other, WM_USER + 20, 2, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 30, 3, 0)) << "a thread message";
    ASSERT_TRUE(PostMessageW(window, WM_USER + 40, 4, 0));

    MSG message{};
    // Peeking without removing leaves the message first in line.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 10));
    // A window filter skips the others; a range filter too.
    ASSERT_TRUE(PeekMessageW(&message, other, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 35, WM_USER + 45, PM_REMOVE));
    EXPECT_EQ(message.wParam, 4u);
    ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u) << "-1 takes only thread messages";
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

    // Dispatching calls the window's procedure and answers its result.
    ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 21, 0));
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(DispatchMessageW(&message), 42);

    // A handle that names no window makes GetMessageW answer -1, as distinct from the 0 that means
    // WM_QUIT.
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x5), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x5), 0, 0), -1);
    DestroyWindow(window);
    DestroyWindow(other);
}

TEST(MessageQueueTest, QuitComesAfterThePostedMessagesWhateverTheFilter) {
    HWND window = MakeWindow();
    PostMessageW(window, WM_USER + 5, 0, 0);
    PostQuitMessage(3);
    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 5));
    // The range admits only WM_USER, yet the pending quit still comes, with the code given to
    // PostQuitMessage in wParam.
    EXPECT_EQ(GetMessageW(&message, window, WM_USER, WM_USER), 0);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "taken once";
    DestroyWindow(window);
}

TEST(MessageQueueTest, MessagesOfAnotherThreadRunOnTheOwningThread) {
    WindowThread owner;
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.clear(); // WM_CREATE
    }
    // Sent: the caller waits for the result, computed on the owner's thread.
    EXPECT_EQ(SendMessageW(owner.Window(), WM_USER + 1, 50, 0), 100);
    // Posted: the owner's loop wakes up and dispatches it.
    postedSeen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(PostMessageW(owner.Window(), WM_USER + 7, 1, 0));
    // Record logs a message before it sets the event, so both entries are in seen once this wait
    // ends.
    EXPECT_EQ(WaitForSingleObject(postedSeen, kLong), WAIT_OBJECT_0);
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_USER + 1));
        EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_USER + 7));
        for (const Seen& s : seen)
            EXPECT_EQ(s.thread, owner.ThreadId());
    }
    ASSERT_TRUE(PostThreadMessageW(owner.ThreadId(), WM_QUIT, 9, 0));
    EXPECT_EQ(owner.Join(), 9);
    CloseHandle(postedSeen);
    postedSeen = nullptr;
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST(MessageQueueTest, ASendersOwnWindowsAnswerWhileItWaits) {
    // The owner's procedure sends back to a window of the waiting thread: the waiting
    // SendMessageW handles that send instead of locking up.
    HWND mine = MakeWindow();
    replyTo = mine;
    WindowThread owner;
    // The owner gets 5 and sends it back to mine, which answers 5 + 100 = 105; the owner adds 1.
    EXPECT_EQ(SendMessageW(owner.Window(), WM_USER + 2, 5, 0), 106);
    replyTo = nullptr;
    DestroyWindow(mine);
}

TEST(MessageQueueTest, ARunawayPosterIsStopped) {
    HWND window = MakeWindow();
    int posted = 0;
    // The queue accepts 10000 messages and refuses the next, which ends the loop. The bound of
    // 20000 ends it if no refusal comes.
    while (PostMessageW(window, WM_USER, 0, 0) && posted < 20000)
        ++posted;
    EXPECT_EQ(posted, 10000);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    // Every accepted message is waiting; taking them leaves the thread's queue as the
    // test found it.
    MSG message{};
    int taken = 0;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        ++taken;
    EXPECT_EQ(taken, posted);
    DestroyWindow(window);
}

TEST(MessageQueueTest, MessagesOfDestroyedWindowsAreDropped) {
    seen.clear();
    HWND window = MakeWindow();
    PostMessageW(window, WM_USER + 1, 1, 0);
    DestroyWindow(window);
    // Drops what creation and destruction logged, so an entry found later can only come from the
    // dispatch.
    seen.clear();
    MSG message{};
    // A message can still be taken after its window is gone. Dispatching it answers 0, where a
    // live window would have answered 2.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(&message), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SendMessageW(window, WM_USER + 1, 1, 0), 0);
}

} // namespace
