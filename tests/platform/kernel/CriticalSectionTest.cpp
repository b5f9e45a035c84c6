/*
 * Checks a critical section for recursion, ownership and mutual exclusion between real threads.
 * Both tests pass one Shared to their threads through the CreateThread parameter, so it has to
 * outlive them; each test therefore waits for its threads before it deletes the section.
 */
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kLong = 10000;

struct Shared {
    CRITICAL_SECTION section;
    HANDLE tried;
    BOOL gotIt;
    LONG counter;
};

// Leaves the section at once when it got in, so an attempt does not change who holds it. The event
// is set last, after gotIt is written, because the waiting test reads gotIt next.
DWORD TryToEnter(LPVOID parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    shared->gotIt = TryEnterCriticalSection(&shared->section);
    if (shared->gotIt)
        LeaveCriticalSection(&shared->section);
    SetEvent(shared->tried);
    return 0;
}

RUVATO_THREADED_SUITE(CriticalSectionTest);

TEST(CriticalSectionTest, ReentrantForTheOwnerAndExcludingOthers) {
    Shared shared{};
    InitializeCriticalSection(&shared.section);
    // Auto-reset: each successful wait uses up the signal, so the next attempt needs a signal of
    // its own.
    shared.tried = CreateEventW(nullptr, FALSE, FALSE, nullptr);

    EnterCriticalSection(&shared.section);
    EnterCriticalSection(&shared.section);
    EXPECT_TRUE(TryEnterCriticalSection(&shared.section));
    EXPECT_EQ(shared.section.recursionCount, 3);
    EXPECT_EQ(shared.section.owningThread, GetCurrentThreadId());

    auto tryFromOtherThread = [&] {
        HANDLE thread = CreateThread(nullptr, 0, TryToEnter, &shared, 0, nullptr);
        EXPECT_EQ(WaitForSingleObject(shared.tried, kLong), WAIT_OBJECT_0);
        WaitForSingleObject(thread, kLong);
        CloseHandle(thread);
        return shared.gotIt;
    };
    EXPECT_FALSE(tryFromOtherThread());
    // Three entries take three leaves: after these two the count is 1 and other threads stay shut
    // out.
    LeaveCriticalSection(&shared.section);
    LeaveCriticalSection(&shared.section);
    EXPECT_FALSE(tryFromOtherThread()) << "held once more";
    LeaveCriticalSection(&shared.section);
    EXPECT_EQ(shared.section.owningThread, 0u);
    EXPECT_TRUE(tryFromOtherThread());

    CloseHandle(shared.tried);
    DeleteCriticalSection(&shared.section);
}

DWORD CountUnderLock(LPVOID parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    for (int i = 0; i < 20000; ++i) {
        EnterCriticalSection(&shared->section);
        // A plain read-modify-write: only the section keeps it from losing counts.
        LONG value = shared->counter;
        shared->counter = value + 1;
        LeaveCriticalSection(&shared->section);
    }
    return 0;
}

TEST(CriticalSectionTest, KeepsCountsOfManyThreads) {
    Shared shared{};
    InitializeCriticalSection(&shared.section);
    HANDLE threads[8];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, CountUnderLock, &shared, 0, nullptr);
    ASSERT_EQ(WaitForMultipleObjects(8, threads, TRUE, 60000), WAIT_OBJECT_0);
    // No count may be lost: 8 threads times 20000 rounds is 160000.
    EXPECT_EQ(shared.counter, 8 * 20000);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    DeleteCriticalSection(&shared.section);
}

} // namespace
