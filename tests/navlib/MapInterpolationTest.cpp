#include "navlib/MapInterpolation.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

constexpr DWORD kEventWaitMs = 10000;

// Time stands still until the thread waits with a time-out and nothing is signalled: then
// the time-out passes at once. Each wait without a time-out (the thread is idle) is
// announced, and paint waits can be made to block for real.
class FakeClock : public MapInterpolation::Clock {
public:
    FakeClock()
        : idle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          paintWait_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~FakeClock() override {
        CloseHandle(idle_);
        CloseHandle(paintWait_);
    }
    DWORD Now() override { return now.load(); }
    DWORD Wait(DWORD count, const HANDLE* handles, DWORD milliseconds) override {
        const DWORD ready = WaitForMultipleObjects(count, handles, FALSE, 0);
        if (ready != WAIT_TIMEOUT)
            return ready;
        if (milliseconds == INFINITE) {
            SetEvent(idle_);
            return WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        }
        if (count == 3 && blockPaintWaits.load()) {
            SetEvent(paintWait_);
            return WaitForMultipleObjects(count, handles, FALSE, INFINITE);
        }
        if (count == 3)
            ++paintTimeouts;
        now += milliseconds;
        return WAIT_TIMEOUT;
    }
    bool WaitIdle() { return WaitForSingleObject(idle_, kEventWaitMs) == WAIT_OBJECT_0; }
    bool WaitInPaintWait() {
        return WaitForSingleObject(paintWait_, kEventWaitMs) == WAIT_OBJECT_0;
    }

    std::atomic<DWORD> now{5000};
    std::atomic<bool> blockPaintWaits{false};
    std::atomic<int> paintTimeouts{0}; // paint waits that ran out

private:
    HANDLE idle_;
    HANDLE paintWait_;
};

struct Move {
    float x;
    std::int16_t heading;
    DWORD time;
};

// A window whose paint takes paintMs of the fake clock and is then confirmed.
class MapInterpolationTest : public ::testing::Test {
protected:
    MapInterpolationTest()
        : interpolation(
              [this](const GeoPointF& point, std::int16_t heading) {
                  moves.push_back(Move{point.x, heading, clock.Now()});
                  if (paintMs < 0)
                      return; // this paint never confirms
                  clock.now += static_cast<DWORD>(paintMs);
                  interpolation.PaintingDone();
              },
              &clock) {}
    void SetUp() override {
        ASSERT_TRUE(interpolation.Start());
        ASSERT_TRUE(clock.WaitIdle());
    }
    void QueueTen(float start) {
        GeoPointF points[10];
        std::int16_t headings[10];
        for (int i = 0; i < 10; ++i) {
            points[i] = GeoPointF{start + static_cast<float>(i) * 0.001f, 52.5f};
            headings[i] = static_cast<std::int16_t>(i);
        }
        interpolation.Queue(points, headings, 10);
    }
    std::vector<std::int16_t> Shown() const {
        std::vector<std::int16_t> shown;
        for (const Move& move : moves)
            shown.push_back(move.heading);
        return shown;
    }

    FakeClock clock;
    int paintMs = 20;
    std::vector<Move> moves; // written on the thread, read once it is idle
    MapInterpolation interpolation;
};

RUVATO_THREADED_SUITE(MapInterpolationTest);

TEST_F(MapInterpolationTest, ShortPaintsShowEveryPointAbout100MsApart) {
    QueueTen(13.4f);
    ASSERT_TRUE(clock.WaitIdle());
    ASSERT_EQ(moves.size(), 10u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i].heading, static_cast<std::int16_t>(i));
        EXPECT_EQ(moves[i].time - moves[0].time, 100u * i);
    }
}

TEST_F(MapInterpolationTest, LongPaintsSkipTheLatePoints) {
    paintMs = 250;
    QueueTen(13.4f);
    ASSERT_TRUE(clock.WaitIdle());
    EXPECT_EQ(Shown(), (std::vector<std::int16_t>{0, 3, 6, 9}));
}

TEST_F(MapInterpolationTest, ARepeatedPositionDrawsNothingAndDoesNotWait) {
    const GeoPointF point{13.4f, 52.5f};
    const std::int16_t heading = 90;
    interpolation.Queue(&point, &heading, 1);
    ASSERT_TRUE(clock.WaitIdle());
    ASSERT_EQ(moves.size(), 1u);
    interpolation.Queue(&point, &heading, 1);
    ASSERT_TRUE(clock.WaitIdle());
    EXPECT_EQ(moves.size(), 1u);
    // No paint was waited for in vain.
    EXPECT_EQ(clock.paintTimeouts.load(), 0);
    // Forced, the same point moves the map again.
    interpolation.ForceMove();
    interpolation.Queue(&point, &heading, 1);
    ASSERT_TRUE(clock.WaitIdle());
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(MapInterpolationTest, StopDuringAPaintWaitEndsTheThread) {
    paintMs = -1;
    clock.blockPaintWaits = true;
    QueueTen(13.4f);
    ASSERT_TRUE(clock.WaitInPaintWait());
    interpolation.Stop(); // joins: returns only once the thread has ended
    EXPECT_EQ(moves.size(), 1u);
}

} // namespace
