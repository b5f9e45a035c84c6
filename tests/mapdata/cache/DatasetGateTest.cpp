#include "mapdata/cache/DatasetGate.h"

#include "mapdata/cache/GateSideGuard.h"
#include "mapdata/cache/detail/GateLock.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/FreshProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Polls a condition that another thread will make true; fails after a generous time.
template <class Pred> bool WaitUntil(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool IsSignalled(HANDLE event) {
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// A thread that enters one side of a gate, reports it, stays inside until released,
// then leaves. When a test ends early, the first user destroyed releases all of them,
// so that a failing test cannot leave its threads waiting on each other.
class GateUser {
public:
    GateUser(DatasetGate& gate, bool writer, std::vector<std::string>* log = nullptr,
             std::string name = {})
        : thread_([this, &gate, writer, log, name] {
              if (writer) {
                  gate.EnterWriter();
              } else {
                  gate.EnterReader();
              }
              if (log != nullptr) {
                  std::lock_guard<std::mutex> hold(logMutex);
                  log->push_back(name);
              }
              entered_ = true;
              release_.get_future().wait();
              if (writer) {
                  gate.LeaveWriter();
              } else {
                  gate.LeaveReader();
              }
          }) {
        live.push_back(this);
    }
    ~GateUser() {
        for (GateUser* user : live) {
            user->Release();
        }
        ReleaseAndJoin();
        live.erase(std::find(live.begin(), live.end(), this));
    }

    bool Entered() const { return entered_; }
    void ReleaseAndJoin() {
        Release();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    static std::mutex logMutex;

private:
    void Release() {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }

    static std::vector<GateUser*> live;
    bool released_ = false;
    std::promise<void> release_;
    std::atomic<bool> entered_{false};
    std::thread thread_;
};
std::mutex GateUser::logMutex;
std::vector<GateUser*> GateUser::live;

} // namespace

RUVATO_THREADED_SUITE(DatasetGate);

TEST(DatasetGate, StartsOpenWithBothEventsSignalled) {
    DatasetGate gate;
    EXPECT_EQ(gate.readers.GetCount(), 0u);
    EXPECT_EQ(gate.writer.GetCount(), 0u);
    EXPECT_TRUE(IsSignalled(gate.readers.GetEvent()));
    EXPECT_TRUE(IsSignalled(gate.writer.GetEvent()));
}

TEST(DatasetGate, CloseWaitsUntilBothReadersHaveLeft) {
    DatasetGate gate;
    GateUser reader1(gate, false);
    GateUser reader2(gate, false);
    ASSERT_TRUE(WaitUntil([&] { return reader1.Entered() && reader2.Entered(); }));
    EXPECT_EQ(gate.readers.GetCount(), 2u);
    EXPECT_FALSE(IsSignalled(gate.readers.GetEvent()));

    GateUser close(gate, true);
    ASSERT_TRUE(WaitUntil([&] { return gate.writer.GetWaiting() == 1; }));
    EXPECT_FALSE(close.Entered());

    reader1.ReleaseAndJoin();
    // One reader is still inside: its side stays reset and the close still waits.
    EXPECT_EQ(gate.readers.GetCount(), 1u);
    EXPECT_FALSE(IsSignalled(gate.readers.GetEvent()));
    EXPECT_FALSE(close.Entered());

    reader2.ReleaseAndJoin();
    ASSERT_TRUE(WaitUntil([&] { return close.Entered(); }));
    EXPECT_EQ(gate.readers.GetCount(), 0u);
    EXPECT_EQ(gate.writer.GetCount(), 1u);
    EXPECT_EQ(gate.writer.GetWaiting(), 0u);
    EXPECT_FALSE(IsSignalled(gate.writer.GetEvent()));
    close.ReleaseAndJoin();
    EXPECT_TRUE(IsSignalled(gate.writer.GetEvent()));
}

TEST(DatasetGate, ReaderArrivingDuringCloseWaitsUntilTheCloseHasLeft) {
    DatasetGate gate;
    GateUser close(gate, true);
    ASSERT_TRUE(WaitUntil([&] { return close.Entered(); }));
    GateUser reader(gate, false);
    ASSERT_TRUE(WaitUntil([&] { return gate.readers.GetWaiting() == 1; }));
    EXPECT_FALSE(reader.Entered());

    close.ReleaseAndJoin();
    ASSERT_TRUE(WaitUntil([&] { return reader.Entered(); }));
    EXPECT_EQ(gate.readers.GetCount(), 1u);
}

TEST(DatasetGate, ReaderArrivingWhileAWriterWaitsDoesNotOvertakeIt) {
    DatasetGate gate;
    std::vector<std::string> order;
    GateUser first(gate, false, &order, "first reader");
    ASSERT_TRUE(WaitUntil([&] { return first.Entered(); }));

    GateUser close(gate, true, &order, "close");
    ASSERT_TRUE(WaitUntil([&] { return gate.writer.GetWaiting() == 1; }));

    // The reader side is not empty, yet a new reader must queue behind the writer.
    GateUser late(gate, false, &order, "late reader");
    ASSERT_TRUE(WaitUntil([&] { return gate.readers.GetWaiting() == 1; }));
    EXPECT_FALSE(late.Entered());

    first.ReleaseAndJoin();
    ASSERT_TRUE(WaitUntil([&] { return close.Entered(); }));
    EXPECT_FALSE(late.Entered());
    EXPECT_EQ(gate.readers.GetWaiting(), 1u);

    close.ReleaseAndJoin();
    ASSERT_TRUE(WaitUntil([&] { return late.Entered(); }));
    late.ReleaseAndJoin();
    std::lock_guard<std::mutex> hold(GateUser::logMutex);
    EXPECT_EQ(order, (std::vector<std::string>{"first reader", "close", "late reader"}));
}

TEST(DatasetGate, WriterGetsInThroughAnEndlessStreamOfOverlappingReaders) {
    DatasetGate gate;
    std::atomic<bool> stop{false};
    std::atomic<int> inside{0};
    std::atomic<long> readsAfterWriter{0};
    std::atomic<bool> writerDone{false};
    std::vector<std::thread> readers;
    // Each reader re-enters at once after leaving, so without writer preference the
    // reader side would never become empty.
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                gate.EnterReader();
                ++inside;
                std::this_thread::sleep_for(200us);
                --inside;
                gate.LeaveReader();
                if (writerDone) {
                    ++readsAfterWriter;
                }
            }
        });
    }
    ASSERT_TRUE(WaitUntil([&] { return inside.load() > 0; }));

    std::promise<void> entered;
    std::thread writer([&] {
        gate.EnterWriter();
        EXPECT_EQ(inside.load(), 0);
        entered.set_value();
        gate.LeaveWriter();
        writerDone = true;
    });
    const bool got = entered.get_future().wait_for(20s) == std::future_status::ready;
    EXPECT_TRUE(got);
    if (got) {
        // Readers go on once the writer has left.
        EXPECT_TRUE(WaitUntil([&] { return readsAfterWriter.load() > 0; }));
    }
    stop = true;
    for (auto& t : readers) {
        t.join();
    }
    writer.join();
}

TEST(DatasetGate, ReadersAndWritersNeverOverlap) {
    DatasetGate gate;
    std::atomic<int> readersInside{0};
    std::atomic<int> writersInside{0};
    std::atomic<int> violations{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        const bool writer = t < 2;
        threads.emplace_back([&, writer] {
            for (int i = 0; i < 300; ++i) {
                if (writer) {
                    gate.EnterWriter();
                    if (++writersInside != 1 || readersInside.load() != 0) {
                        ++violations;
                    }
                    std::this_thread::yield();
                    --writersInside;
                    gate.LeaveWriter();
                } else {
                    gate.EnterReader();
                    ++readersInside;
                    if (writersInside.load() != 0) {
                        ++violations;
                    }
                    std::this_thread::yield();
                    --readersInside;
                    gate.LeaveReader();
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(violations.load(), 0);
    EXPECT_EQ(gate.readers.GetCount(), 0u);
    EXPECT_EQ(gate.writer.GetCount(), 0u);
    EXPECT_TRUE(IsSignalled(gate.readers.GetEvent()));
    EXPECT_TRUE(IsSignalled(gate.writer.GetEvent()));
}

TEST(DatasetGate, NestedEntriesOfOneThreadCountEachAndNeedAsManyLeaves) {
    struct Case {
        const char* name;
        bool outerWriter;
        bool innerWriter;
    };
    const Case cases[] = {
        {"reader in reader", false, false},
        {"writer in writer", true, true},
        {"reader in writer", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatasetGate gate;
        GateSide& outer = c.outerWriter ? gate.writer : gate.readers;
        GateSide& inner = c.innerWriter ? gate.writer : gate.readers;
        EnterGateSide(outer, &outer == &gate.writer ? gate.readers : gate.writer);
        EnterGateSide(inner, &inner == &gate.writer ? gate.readers : gate.writer);
        if (&outer == &inner) {
            EXPECT_EQ(outer.GetCount(), 2u);
        } else {
            EXPECT_EQ(outer.GetCount(), 1u);
            EXPECT_EQ(inner.GetCount(), 1u);
        }
        LeaveGateSide(inner);
        EXPECT_EQ(outer.GetCount(), 1u);
        EXPECT_FALSE(IsSignalled(outer.GetEvent()));
        EXPECT_TRUE(outer.IsHeldByCurrentThread());
        LeaveGateSide(outer);
        EXPECT_EQ(outer.GetCount(), 0u);
        EXPECT_TRUE(IsSignalled(outer.GetEvent()));
        EXPECT_FALSE(outer.IsHeldByCurrentThread());
    }
}

TEST(DatasetGate, NestedReaderIsNotHeldBackByAWaitingWriter) {
    DatasetGate gate;
    gate.EnterReader();
    GateUser close(gate, true);
    ASSERT_TRUE(WaitUntil([&] { return gate.writer.GetWaiting() == 1; }));
    // The outer query's nested step must get in, or the two threads would wait on
    // each other for ever.
    gate.EnterReader();
    EXPECT_EQ(gate.readers.GetCount(), 2u);
    gate.LeaveReader();
    EXPECT_FALSE(close.Entered());
    gate.LeaveReader();
    ASSERT_TRUE(WaitUntil([&] { return close.Entered(); }));
}

// A side is counted per thread; a leave by a thread that is not inside is the caller's
// fault. It is refused loudly: it changes nothing and says so on the debug output, and a
// debug build stops there.
TEST(DatasetGate, LeaveWithoutEnterIsRefusedLoudly) {
    DatasetGate gate;
    GateUser reader(gate, false);
    ASSERT_TRUE(WaitUntil([&] { return reader.Entered(); }));
#ifdef NDEBUG
    std::wstring output;
    platform::SetDebugOutputSink([&output](const wchar_t* text) { output += text; });
    gate.LeaveReader(); // this thread never entered
    platform::SetDebugOutputSink({});
    EXPECT_NE(output.find(L"LeaveGateSide: refused"), std::wstring::npos);
#else
    const std::string savedStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(gate.LeaveReader(), "LeaveGateSide: refused");
    GTEST_FLAG_SET(death_test_style, savedStyle);
#endif
    EXPECT_EQ(gate.readers.GetCount(), 1u);
    EXPECT_FALSE(IsSignalled(gate.readers.GetEvent()));
    // The reader's own leave still opens the gate for a writer.
    reader.ReleaseAndJoin();
    EXPECT_EQ(gate.readers.GetCount(), 0u);
    gate.EnterWriter();
    EXPECT_EQ(gate.writer.GetCount(), 1u);
    gate.LeaveWriter();
}

TEST(DatasetGate, GuardLeavesOnEveryPath) {
    DatasetGate gate;
    auto query = [&](bool fail) {
        auto inside = GateSideGuard::Reader(gate);
        return !fail && gate.readers.GetCount() == 1;
    };
    EXPECT_TRUE(query(false));
    EXPECT_FALSE(query(true));
    EXPECT_EQ(gate.readers.GetCount(), 0u);
    {
        auto inside = GateSideGuard::Writer(gate);
        EXPECT_EQ(gate.writer.GetCount(), 1u);
    }
    EXPECT_EQ(gate.writer.GetCount(), 0u);
}

// The teardown is the process's, for good: it runs in a fresh run of the test program.
int CheckAfterExitHasBegunEnterAndLeaveDoNothing() {
    DatasetGate gate;
    gate.EnterReader();
    GateLock::TearDown();
    if (GateLock::Instance().IsAlive()) {
        return 1;
    }
    gate.EnterWriter(); // would wait for the reader while the gate is alive
    gate.EnterReader();
    gate.LeaveReader();
    gate.LeaveWriter();
    if (gate.readers.GetCount() != 1u) {
        return 2;
    }
    if (gate.writer.GetCount() != 0u) {
        return 3;
    }
    GateLock::TearDown(); // runs once
    return 0;
}

TEST(DatasetGate, AfterExitHasBegunEnterAndLeaveDoNothing) {
    EXPECT_IN_FRESH_PROCESS(CheckAfterExitHasBegunEnterAndLeaveDoNothing);
    EXPECT_TRUE(GateLock::Instance().IsAlive());
}
