#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/LockHandle.h"
#include "framework/core/NullLock.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Whether another thread can take the section (bounded: a held section answers false).
bool FreeForOtherThreads(CountedCriticalSection& section) {
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&section, entered] {
        CriticalSectionGuard probe(section);
        SetEvent(entered);
    });
    const bool free = WaitForSingleObject(entered, 10000) == WAIT_OBJECT_0;
    if (free) {
        other.join();
        CloseHandle(entered);
    } else {
        other.detach();
    }
    return free;
}

RUVATO_THREADED_SUITE(LockTest);

TEST(LockTest, CountFollowsNestedEnters) {
    CountedCriticalSection section;
    EXPECT_EQ(section.Enter(), 1u);
    EXPECT_EQ(section.Enter(), 2u);
    EXPECT_TRUE(section.IsBusy());
    section.Leave();
    EXPECT_EQ(section.Count(), 1u);
    section.Leave();
    EXPECT_EQ(section.Count(), 0u);
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(LockTest, GuardReleasesOnceWhetherEarlyOrAtScopeEnd) {
    CountedCriticalSection section;
    {
        CriticalSectionGuard outer(section);
        {
            CriticalSectionGuard inner(section);
            EXPECT_EQ(section.Count(), 2u);
            inner.Unlock();
            EXPECT_EQ(section.Count(), 1u);
            inner.Unlock();
            EXPECT_EQ(section.Count(), 1u);
        }
        EXPECT_EQ(section.Count(), 1u);
    }
    EXPECT_EQ(section.Count(), 0u);
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(LockTest, LockHandleLocksAndUnlocks) {
    CountedCriticalSection section;
    LockHandle handle(&section);
    EXPECT_FALSE(handle.IsHeld());
    EXPECT_EQ(handle.Lock(), 1u);
    EXPECT_TRUE(handle.IsHeld());
    handle.Unlock();
    EXPECT_FALSE(handle.IsHeld());
    EXPECT_EQ(section.Count(), 0u);
}

TEST(LockTest, UnlockOfHandleNotHeldLeavesOtherHoldersAlone) {
    CountedCriticalSection section;
    CriticalSectionGuard guard(section);
    LockHandle idle(&section);
    idle.Unlock();
    EXPECT_EQ(section.Count(), 1u);

    // The guard still holds the section: another thread must wait for it.
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        CriticalSectionGuard second(section);
        SetEvent(entered);
    });
    EXPECT_EQ(WaitForSingleObject(entered, 100), WAIT_TIMEOUT);
    guard.Unlock();
    EXPECT_EQ(WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);
    other.join();
    CloseHandle(entered);
}

TEST(LockTest, HandleDestroyedWhileHeldLeavesSection) {
    CountedCriticalSection section;
    {
        LockHandle held(&section);
        held.Lock();
        LockHandle notHeld(&section);
        EXPECT_EQ(section.Count(), 1u);
    }
    EXPECT_EQ(section.Count(), 0u);
    EXPECT_TRUE(FreeForOtherThreads(section));
}

TEST(LockTest, NullLockLocksNothing) {
    NullLock lock;
    LockHandle& asHandle = lock;
    EXPECT_EQ(asHandle.Lock(), 0u);
    asHandle.Unlock();
    asHandle.Unlock();
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
