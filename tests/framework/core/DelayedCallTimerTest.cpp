#include "framework/core/DelayedCallTimer.h"

#include "framework/core/WaitForHandle.h"
#include "framework/core/WorkerThread.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr DWORD Generous = 10000; // ms; bounds every wait for the timer thread

// An owner whose callback counts its calls and answers a scripted next time-out.
class Owner {
public:
    Owner() : called_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Owner() { CloseHandle(called_); }

    DWORD OnTimeout() {
        const int call = ++calls_;
        onTimerThread_ = std::this_thread::get_id() != mainThread_;
        SetEvent(called_);
        return call < stopAfter_ ? repeat_ : 0;
    }

    bool WaitForCall() const { return WaitForSingleObject(called_, Generous) == WAIT_OBJECT_0; }

    std::atomic<int> calls_ = 0;
    std::atomic<bool> onTimerThread_ = false;
    DWORD repeat_ = 0;
    int stopAfter_ = 1;
    std::thread::id mainThread_ = std::this_thread::get_id();
    HANDLE called_;
};

// An owner whose timer callbacks are counted while they live, and which notes the
// thread that deletes each one: the timer makes its callbacks through this
// specialisation.
struct WatchedOwner {
    DWORD OnTimeout() { return 0; }
    static inline std::atomic<int> liveCallbacks = 0;
    static inline std::atomic<std::thread::id> deletedOn{};
};

} // namespace

template <> class TimeoutCallback<WatchedOwner> final : public TimeoutCallbackBase {
public:
    using MemberFunction = DWORD (WatchedOwner::*)();

    TimeoutCallback(WatchedOwner* target, MemberFunction memberFunction)
        : target_(target), memberFunction_(memberFunction) {
        ++WatchedOwner::liveCallbacks;
    }
    ~TimeoutCallback() override {
        WatchedOwner::deletedOn = std::this_thread::get_id();
        --WatchedOwner::liveCallbacks;
    }
    DWORD invoke() override { return (target_->*memberFunction_)(); }

private:
    WatchedOwner* target_;
    MemberFunction memberFunction_;
};

namespace {

class DelayedCallTimerTest : public testing::Test {
protected:
    void TearDown() override { platform::SetThreadCreationFails(false); }
};

RUVATO_THREADED_SUITE(DelayedCallTimerTest);

TEST_F(DelayedCallTimerTest, CallbackAnsweringZeroRunsOnceOnTimerThread) {
    Owner owner;
    DelayedCallTimer timer;
    ASSERT_TRUE(timer.Start(&owner, 1, &Owner::OnTimeout));
    ASSERT_TRUE(owner.WaitForCall());
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(owner.calls_, 1);
    EXPECT_TRUE(owner.onTimerThread_);

    // Idle again: it can be started anew.
    ASSERT_TRUE(timer.Start(&owner, 0, &Owner::OnTimeout));
    ASSERT_TRUE(owner.WaitForCall());
    timer.Stop();
    EXPECT_EQ(owner.calls_, 2);
}

TEST_F(DelayedCallTimerTest, SecondStartIsRefusedAndFirstCallbackStillRuns) {
    Owner owner;
    Owner other;
    DelayedCallTimer timer;
    ASSERT_TRUE(timer.Start(&owner, 500, &Owner::OnTimeout));
    EXPECT_FALSE(timer.Start(&other, 0, &Owner::OnTimeout));
    ASSERT_TRUE(owner.WaitForCall());
    timer.Stop();
    EXPECT_EQ(owner.calls_, 1);
    EXPECT_EQ(other.calls_, 0);
}

TEST_F(DelayedCallTimerTest, RepeatsWithAnsweredTimeOutUntilItAnswersZero) {
    Owner owner;
    owner.repeat_ = 1;
    owner.stopAfter_ = 4;
    DelayedCallTimer timer;
    ASSERT_TRUE(timer.Start(&owner, 1, &Owner::OnTimeout));
    // The event is auto-reset: calls that come faster than this thread waits fold into one
    // signal, so wait on the count, not on the number of signals.
    while (owner.calls_ < 4) {
        ASSERT_TRUE(owner.WaitForCall());
    }
    timer.Stop();
    EXPECT_EQ(owner.calls_, 4);
}

TEST_F(DelayedCallTimerTest, StopEndsRepeatingTimer) {
    Owner owner;
    owner.repeat_ = 1;
    owner.stopAfter_ = 1000000;
    DelayedCallTimer timer;
    ASSERT_TRUE(timer.Start(&owner, 1, &Owner::OnTimeout));
    ASSERT_TRUE(owner.WaitForCall());
    ASSERT_TRUE(owner.WaitForCall());
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    const int callsAtStop = owner.calls_;
    EXPECT_GE(callsAtStop, 2);
    // The thread has ended: nothing calls any more.
    ResetEvent(owner.called_);
    EXPECT_EQ(WaitForSingleObject(owner.called_, 50), WAIT_TIMEOUT);
    EXPECT_EQ(owner.calls_, callsAtStop);
}

TEST_F(DelayedCallTimerTest, StopOfWaitingTimerReturnsWithoutCall) {
    Owner owner;
    DelayedCallTimer timer;
    timer.Stop(); // idle: returns at once
    ASSERT_TRUE(timer.Start(&owner, 600000, &Owner::OnTimeout));
    EXPECT_TRUE(timer.IsRunning());
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(owner.calls_, 0);
}

TEST_F(DelayedCallTimerTest, DestroyingWaitingTimerEndsItsThread) {
    Owner owner;
    {
        DelayedCallTimer timer;
        ASSERT_TRUE(timer.Start(&owner, 600000, &Owner::OnTimeout));
    }
    EXPECT_EQ(owner.calls_, 0);

    // The thread itself deletes the callback as it ends, so a callback gone by the time
    // the destructor returns, deleted on another thread, shows the thread has run out.
    WatchedOwner watched;
    WatchedOwner::liveCallbacks = 0;
    WatchedOwner::deletedOn = std::thread::id();
    {
        DelayedCallTimer timer;
        ASSERT_TRUE(timer.Start(&watched, 600000, &WatchedOwner::OnTimeout));
        EXPECT_EQ(WatchedOwner::liveCallbacks, 1);
        EXPECT_TRUE(timer.IsRunning());
    }
    EXPECT_EQ(WatchedOwner::liveCallbacks, 0) << "the destructor left the callback behind";
    EXPECT_NE(WatchedOwner::deletedOn.load(), std::thread::id());
    EXPECT_NE(WatchedOwner::deletedOn.load(), std::this_thread::get_id());
}

TEST_F(DelayedCallTimerTest, FailedThreadCreationLeavesTimerIdle) {
    Owner owner;
    // On the heap: a timer whose Stop hangs is left behind rather than destroyed.
    auto* timer = new DelayedCallTimer;
    platform::SetThreadCreationFails(true);
    EXPECT_FALSE(timer->Start(&owner, 0, &Owner::OnTimeout));
    EXPECT_FALSE(timer->IsRunning());
    platform::SetThreadCreationFails(false);

    // Stop must not wait for a thread that was never created.
    HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread stopper([timer, stopped] {
        timer->Stop();
        SetEvent(stopped);
    });
    if (WaitForSingleObject(stopped, Generous) != WAIT_OBJECT_0) {
        stopper.detach();
        FAIL() << "Stop waits for a thread that was never created";
    }
    stopper.join();
    CloseHandle(stopped);

    ASSERT_TRUE(timer->Start(&owner, 0, &Owner::OnTimeout));
    ASSERT_TRUE(owner.WaitForCall());
    delete timer;
    EXPECT_EQ(owner.calls_, 1);
}

DWORD SetEventAndEnd(LPVOID parameter) {
    SetEvent(static_cast<HANDLE>(parameter));
    return 0;
}

RUVATO_THREADED_SUITE(WorkerThreadTest);

TEST(WorkerThreadTest, JoinWaitsForThreadAndClosesHandle) {
    WorkerThread record;
    EXPECT_EQ(record.thread, nullptr);
    EXPECT_EQ(record.Join(), 1); // no thread: closes nothing
    ASSERT_NE(record.event, nullptr);
    EXPECT_EQ(WaitForSingleObject(record.event, 0), WAIT_TIMEOUT);

    record.thread = CreateThread(nullptr, 0, &SetEventAndEnd, record.event, 0, &record.threadId);
    ASSERT_NE(record.thread, nullptr);
    EXPECT_NE(record.threadId, 0u);
    EXPECT_EQ(record.Join(), 1);
    EXPECT_EQ(record.thread, nullptr);
    // Auto-reset: the thread's set is consumed by one wait.
    EXPECT_EQ(WaitForSingleObject(record.event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(record.event, 0), WAIT_TIMEOUT);
}

TEST(WaitForHandleTest, WaitsOnTheHandlesTheVariablesHold) {
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE* variables[] = {&first, &second};

    EXPECT_EQ(WaitForHandle(&first, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForAnyHandle(1, variables, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForAnyHandle(2, variables, 0), WAIT_TIMEOUT);

    SetEvent(second);
    EXPECT_EQ(WaitForAnyHandle(2, variables, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForAnyHandle(1, variables, 0), WAIT_TIMEOUT);
    SetEvent(first);
    EXPECT_EQ(WaitForHandle(&first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForAnyHandle(1, variables, 0), WAIT_OBJECT_0);

    CloseHandle(first);
    CloseHandle(second);
}

} // namespace
