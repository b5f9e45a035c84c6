#include "mapdata/cache/MapDataLock.h"

#include "framework/core/CriticalSectionGuard.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

RUVATO_THREADED_SUITE(MapDataLock);

TEST(MapDataLock, IsOneInstanceForTheProcess) {
    EXPECT_EQ(&GetMapDataLock(), &GetMapDataLock());
    CountedCriticalSection* seenByOther = nullptr;
    std::thread([&] { seenByOther = &GetMapDataLock(); }).join();
    EXPECT_EQ(seenByOther, &GetMapDataLock());
}

TEST(MapDataLock, NestingCounterRisesAndFallsWithEachEnterAndLeave) {
    CountedCriticalSection& lock = GetMapDataLock();
    EXPECT_EQ(lock.Count(), 0u);
    EXPECT_EQ(lock.Enter(), 1u);
    {
        // A lookup that calls another lookup takes the lock again on the same thread.
        CriticalSectionGuard nested(lock);
        EXPECT_EQ(lock.Count(), 2u);
        EXPECT_TRUE(lock.IsBusy());
    }
    EXPECT_EQ(lock.Count(), 1u);

    // Another thread waits until the owner has left as often as it entered.
    std::promise<std::uint32_t> countSeen;
    std::thread other([&] {
        CriticalSectionGuard hold(lock);
        countSeen.set_value(lock.Count());
    });
    auto seen = countSeen.get_future();
    lock.Leave();
    ASSERT_EQ(seen.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(seen.get(), 1u);
    other.join();
    EXPECT_EQ(lock.Count(), 0u);
}
