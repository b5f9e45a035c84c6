#include "framework/core/TimerQueue.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr DWORD Generous = 10000; // ms

// Records the argument of each call, in firing order, and signals every call.
class Owner {
public:
    Owner() : fired_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Owner() { CloseHandle(fired_); }

    int OnTimer(bool) { return 0; }

    bool OnTagged(BYTE tag) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            order_.push_back(tag);
            if (queue_ != nullptr) {
                queueSizeInCall_.push_back(queue_->size());
                frontIdInCall_.push_back(queue_->front().id);
            }
        }
        onOtherThread_ = std::this_thread::get_id() != mainThread_;
        SetEvent(fired_);
        if (block_ != nullptr) {
            WaitForSingleObject(block_, Generous);
        }
        return true;
    }

    // Waits for n calls in all.
    bool WaitForCalls(size_t n) {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (order_.size() >= n) {
                    return true;
                }
            }
            if (WaitForSingleObject(fired_, Generous) != WAIT_OBJECT_0) {
                return false;
            }
        }
    }

    std::vector<int> Order() {
        std::lock_guard<std::mutex> lock(mutex_);
        return order_;
    }

    std::mutex mutex_;
    std::vector<int> order_;
    std::vector<size_t> queueSizeInCall_;
    std::vector<DWORD> frontIdInCall_;
    vexo::TimerQueue<Owner>* queue_ = nullptr;
    HANDLE block_ = nullptr;
    std::atomic<bool> onOtherThread_ = false;
    std::thread::id mainThread_ = std::this_thread::get_id();
    HANDLE fired_;
};

// An owner whose timer callbacks are counted while they live, through a callback type
// of its own: the queue makes its callbacks through this specialisation.
struct CountedOwner {
    bool OnTimer(BYTE) { return true; }
    static inline std::atomic<int> liveCallbacks = 0;
    static inline std::atomic<int> calls = 0;
};

} // namespace

template <>
class vexo::TimerQueueCallback<CountedOwner, bool (CountedOwner::*)(BYTE)> final
    : public vexo::TimerCallback {
public:
    TimerQueueCallback(CountedOwner* target, bool (CountedOwner::*memberFunction)(BYTE), BYTE)
        : target_(target), memberFunction_(memberFunction) {
        ++CountedOwner::liveCallbacks;
    }
    ~TimerQueueCallback() override { --CountedOwner::liveCallbacks; }
    void invoke() override {
        (target_->*memberFunction_)(0);
        ++CountedOwner::calls;
    }

private:
    CountedOwner* target_;
    bool (CountedOwner::*memberFunction_)(BYTE);
};

namespace {

class TimerQueueTest : public testing::Test {
protected:
    void TearDown() override { platform::UseRealTickCount(); }
};

// Delays long enough that nothing fires by real time during a test; the fake tick
// count is then moved past the deadlines and a re-arm makes the due entries fire.
constexpr DWORD Long = 100000;

// Moves the clock and re-arms the queue (an id that is not queued answers false).
void AdvanceAndRearm(vexo::TimerQueue<Owner>& queue, DWORD ticks) {
    platform::SetFakeTickCount(ticks);
    EXPECT_FALSE(queue.reschedule(0xFFFFFFF0u, 0));
}

RUVATO_THREADED_SUITE(TimerQueueTest);

TEST_F(TimerQueueTest, IdsStartAtOneAndCountUp) {
    platform::SetFakeTickCount(1000);
    Owner owner;
    vexo::TimerQueue<Owner> queue;
    EXPECT_EQ(queue.add(&owner, Long, &Owner::OnTimer, 0), 1u);
    EXPECT_EQ(queue.add(&owner, Long, &Owner::OnTimer, 0), 2u);
    EXPECT_EQ(queue.add(&owner, Long, &Owner::OnTimer, 1), 3u);
    EXPECT_EQ(queue.size(), 3u);
}

TEST_F(TimerQueueTest, DueEntriesFireEarliestFirstAcrossTickCounterEdges) {
    struct Case {
        const char* name;
        DWORD start;
    };
    const Case cases[] = {
        {"plain", 0x00001000u},
        {"sign change", 0x80000000u - 150000u}, // deadlines on both sides of 0x80000000
        {"wrap", 0u - 150000u},                 // deadlines on both sides of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFakeTickCount(c.start);
        Owner owner;
        vexo::TimerQueue<Owner> queue;
        queue.add(&owner, 300000, &Owner::OnTagged, 3);
        queue.add(&owner, 100000, &Owner::OnTagged, 1);
        queue.add(&owner, 200000, &Owner::OnTagged, 2);
        queue.add(&owner, 250000, &Owner::OnTagged, 4);

        // Only what is due by then fires.
        AdvanceAndRearm(queue, c.start + 210000);
        ASSERT_TRUE(owner.WaitForCalls(2));
        EXPECT_EQ(owner.Order(), (std::vector<int>{1, 2}));

        AdvanceAndRearm(queue, c.start + 400000);
        ASSERT_TRUE(owner.WaitForCalls(4));
        EXPECT_EQ(owner.Order(), (std::vector<int>{1, 2, 4, 3}));
    }
}

TEST_F(TimerQueueTest, RescheduleByIdMovesEntriesAcrossTickCounterEdges) {
    struct Case {
        const char* name;
        DWORD start;
    };
    const Case cases[] = {
        {"sign change", 0x80000000u - 150000u}, // the edge lies at start + 150000
        {"wrap", 0u - 150000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD start = c.start;
        platform::SetFakeTickCount(start);
        Owner owner;
        vexo::TimerQueue<Owner> queue;
        const DWORD first = queue.add(&owner, 100000, &Owner::OnTagged, 1); // below the edge
        queue.add(&owner, 200000, &Owner::OnTagged, 2);                     // above it
        const DWORD third = queue.add(&owner, 300000, &Owner::OnTagged, 3);

        platform::SetFakeTickCount(start + 10000);
        EXPECT_TRUE(queue.reschedule(third, 40000));  // due at start + 50000, below the edge
        EXPECT_TRUE(queue.reschedule(first, 240000)); // due at start + 250000, above it
        EXPECT_FALSE(queue.reschedule(third + 10, 5));
        EXPECT_EQ(queue.size(), 3u);

        AdvanceAndRearm(queue, start + 220000);
        ASSERT_TRUE(owner.WaitForCalls(2));
        EXPECT_EQ(owner.Order(), (std::vector<int>{3, 2}));

        // A fired entry has left the queue; the one still queued can be moved again.
        EXPECT_FALSE(queue.reschedule(third, 0));
        EXPECT_TRUE(queue.reschedule(first, 0));
        ASSERT_TRUE(owner.WaitForCalls(3));
        EXPECT_EQ(owner.Order(), (std::vector<int>{3, 2, 1}));
    }
}

TEST_F(TimerQueueTest, RescheduleOnAnEmptyQueueLeavesItIdle) {
    platform::SetFakeTickCount(1000);
    vexo::TimerQueue<Owner> queue;
    EXPECT_FALSE(queue.reschedule(1, 0));
    EXPECT_FALSE(queue.isArmed());
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(TimerQueueTest, RemainingTimeBeyondWrapCountsAsFuture) {
    const DWORD start = 0xFFFFFFFFu - 50u;
    platform::SetFakeTickCount(start);
    Owner owner;
    vexo::TimerQueue<Owner> queue;
    queue.add(&owner, 0, &Owner::OnTagged, 1);    // due now
    queue.add(&owner, Long, &Owner::OnTagged, 2); // due after the wrap
    ASSERT_TRUE(owner.WaitForCalls(1));
    EXPECT_EQ(owner.Order(), (std::vector<int>{1}));
    EXPECT_EQ(queue.reschedule(0xFFFFFFF0u, 0), false); // re-arm: still not due
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_TRUE(queue.isArmed());
}

TEST_F(TimerQueueTest, CallbackRunsOnWakeUpThreadWithItsEntryAtFront) {
    platform::SetFakeTickCount(5000);
    Owner owner;
    vexo::TimerQueue<Owner> queue;
    owner.queue_ = &queue;
    const DWORD id = queue.add(&owner, 0, &Owner::OnTagged, 7);
    ASSERT_TRUE(owner.WaitForCalls(1));
    EXPECT_TRUE(owner.onOtherThread_);
    {
        std::lock_guard<std::mutex> lock(owner.mutex_);
        EXPECT_EQ(owner.queueSizeInCall_, (std::vector<size_t>{1}));
        EXPECT_EQ(owner.frontIdInCall_, (std::vector<DWORD>{id}));
    }
    // The wake-up thread ends with the last entry; a later add starts a new one.
    for (int i = 0; i < 10000 && queue.isArmed(); ++i) {
        Sleep(1);
    }
    EXPECT_FALSE(queue.isArmed());
    EXPECT_EQ(queue.size(), 0u);
    queue.add(&owner, 0, &Owner::OnTagged, 8);
    ASSERT_TRUE(owner.WaitForCalls(2));
    EXPECT_EQ(owner.Order(), (std::vector<int>{7, 8}));
}

// An entry due at once may fire and leave the queue on the wake-up thread while add is
// still returning: add must have let go of its own reference to the callback by then,
// or both threads change the callback's count at once and a lost change leaks it.
TEST_F(TimerQueueTest, EntriesDueAtOnceAreFreedOnceTheyFired) {
    CountedOwner owner;
    CountedOwner::liveCallbacks = 0;
    CountedOwner::calls = 0;
    vexo::TimerQueue<CountedOwner> queue;
    constexpr int Rounds = 200;
    for (int round = 1; round <= Rounds; ++round) {
        queue.add(&owner, 0, &CountedOwner::OnTimer, 0);
        // The wake-up thread ends once the queue is empty: that bounds this wait.
        for (int i = 0; i < 10000 && queue.isArmed(); ++i) {
            Sleep(1);
        }
        ASSERT_FALSE(queue.isArmed()) << "round " << round;
        ASSERT_EQ(CountedOwner::calls, round);
        ASSERT_EQ(CountedOwner::liveCallbacks, 0) << "round " << round;
    }
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(TimerQueueTest, RescheduleWaitsForRunningFiring) {
    platform::SetFakeTickCount(9000);
    Owner owner;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    owner.block_ = release;
    vexo::TimerQueue<Owner> queue;
    const DWORD id = queue.add(&owner, 0, &Owner::OnTagged, 1);
    ASSERT_TRUE(owner.WaitForCalls(1)); // the callback now blocks on release

    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> result = true;
    std::thread other([&] {
        result = queue.reschedule(id, 0);
        SetEvent(done);
    });
    EXPECT_EQ(WaitForSingleObject(done, 100), WAIT_TIMEOUT);
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(done, Generous), WAIT_OBJECT_0);
    other.join();
    EXPECT_FALSE(result); // the entry fired meanwhile and left the queue
    CloseHandle(done);
    CloseHandle(release);
}

TEST(TimerEntryTest, EqualByIdAndCopiesShareTheCallback) {
    struct Counting : vexo::TimerCallback {
        explicit Counting(int* destroyed) : destroyed_(destroyed) {}
        ~Counting() override { ++*destroyed_; }
        void invoke() override {}
        int* destroyed_;
    };
    int destroyed = 0;
    {
        vexo::TimerEntry a{
            4, 100, vexo::RefCntPtr<vexo::TimerCallback, vexo::STModel>(new Counting(&destroyed))};
        vexo::TimerEntry b = a;
        b.deadline = 200;
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.callback.useCount(), 2);
        vexo::TimerEntry c{5, 100, {}};
        EXPECT_FALSE(a == c);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
