// The fix queue between a source's reader thread and the fix worker: batches in order,
// statuses, stopping the reader, and a reader thread that cannot be created.
#include "positioning/FixQueue.h"

#include "positioning/GpsSourceBase.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A source whose read loop publishes the fixes it is handed, until stopped.
class ScriptedSource : public GpsSourceBase {
public:
    ScriptedSource()
        : stop_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          work_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          started_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~ScriptedSource() override {
        CloseHandle(stop_);
        CloseHandle(work_);
        CloseHandle(started_);
    }

    void Run() override {
        ++runs;
        SetEvent(started_);
        HANDLE handles[2] = {stop_, work_};
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            for (int i = 0; i < count_; ++i) {
                GPSFix fix;
                fix.utcTime = static_cast<std::uint32_t>(first_ + i);
                PublishFix(fix);
            }
            PublishStatus(status_);
        }
    }
    void Stop() override { SetEvent(stop_); }
    // Publishes `count` fixes numbered from `first`, then the status, on the reader thread.
    void Publish(int first, int count, ReceiverValue status) {
        first_ = first;
        count_ = count;
        status_ = status;
        SetEvent(work_);
    }
    bool WaitStarted() { return WaitForSingleObject(started_, 30000) == WAIT_OBJECT_0; }

    void SetRate(float) override {}
    float GetRate() override { return 0.0f; }
    bool BuildInputSentence(std::int32_t, std::wstring&) override { return false; }
    std::int32_t InputCount() override { return 0; }
    void OpenRawLog(const std::wstring&) override {}
    void CloseRawLog() override {}
    void SetPaused(std::uint8_t) override {}
    void ApplySettings(const GPSReceiverSettingsPtr&) override {}

    std::atomic<int> runs = 0;

private:
    HANDLE stop_;
    HANDLE work_;
    HANDLE started_;
    std::atomic<int> first_ = 0;
    std::atomic<int> count_ = 0;
    std::atomic<ReceiverValue> status_ = 0;
};

// Waits for a status wake; a fix wake left over from fixes already taken may come first.
bool WaitForStatusWake(FixQueue& queue) {
    for (int i = 0; i < 4; ++i) {
        if (!queue.wait()) {
            return true;
        }
    }
    return false;
}

} // namespace

RUVATO_THREADED_SUITE(FixQueueTest);

TEST(FixQueueTest, FixesArriveInOrderAndStatusesWakeTheWorker) {
    ScriptedSource source;
    FixQueue queue;
    queue.attach(&source);
    queue.startReader();
    ASSERT_TRUE(source.WaitStarted());
    EXPECT_TRUE(queue.ReaderRunning());

    source.Publish(10, 3, 40);
    // The fixes come first; the status after them. A batch takes every queued fix.
    std::list<GPSFix> batch;
    while (batch.size() < 3) {
        if (queue.wait()) {
            queue.takeAll(batch);
        }
    }
    ASSERT_EQ(batch.size(), 3u);
    std::uint32_t expected = 10;
    for (const GPSFix& fix : batch) {
        EXPECT_EQ(fix.utcTime, expected++);
    }
    EXPECT_TRUE(WaitForStatusWake(queue));
    EXPECT_EQ(queue.status(), 40);
    std::list<GPSFix> none;
    EXPECT_FALSE(queue.takeAll(none));

    queue.stopAndWake();
    EXPECT_FALSE(queue.ReaderRunning());
    EXPECT_TRUE(WaitForStatusWake(queue)); // woken by stopAndWake
    // While no reader runs, another source can be attached and started.
    ScriptedSource other;
    queue.attach(&other);
    queue.startReader();
    ASSERT_TRUE(other.WaitStarted());
    other.Publish(1, 1, 8);
    std::list<GPSFix> more;
    while (more.empty()) {
        if (queue.wait()) {
            queue.takeAll(more);
        }
    }
    EXPECT_EQ(more.front().utcTime, 1u);
    source.Publish(99, 1, 0); // the first source is no longer connected
    queue.detach();
    std::list<GPSFix> rest;
    queue.takeAll(rest);
    for (const GPSFix& fix : rest) {
        EXPECT_NE(fix.utcTime, 99u);
    }
}

TEST(FixQueueTest, AReaderThatCannotBeCreatedLeavesTheQueueIdle) {
    ScriptedSource source;
    FixQueue queue;
    queue.attach(&source);
    platform::SetThreadCreationFails(true);
    queue.startReader();
    platform::SetThreadCreationFails(false);
    EXPECT_FALSE(queue.ReaderRunning());
    // Stopping a reader that never started returns at once.
    queue.stopReader();
    queue.stopAndWake();
    EXPECT_EQ(source.runs, 0);
    // A later start works.
    queue.startReader();
    ASSERT_TRUE(source.WaitStarted());
    EXPECT_EQ(source.runs, 1);
}

TEST(FixQueueTest, DestroyingTheQueueStopsItsReader) {
    ScriptedSource source;
    {
        FixQueue queue;
        queue.attach(&source);
        queue.startReader();
        ASSERT_TRUE(source.WaitStarted());
    }
    // The reader was stopped and disconnected: publishing reaches nobody.
    source.Publish(1, 1, 0);
    EXPECT_EQ(source.runs, 1);
}
