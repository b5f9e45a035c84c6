#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/WaitDispatcher.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr DWORD kLong = 10000;

struct SetLater {
    HANDLE start; // the thread sets target once this is signalled
    HANDLE target;
};

DWORD SetWhenStarted(LPVOID parameter) {
    auto* job = static_cast<SetLater*>(parameter);
    if (WaitForSingleObject(job->start, kLong) != WAIT_OBJECT_0)
        return 1;
    SetEvent(job->target);
    return 0;
}

RUVATO_THREADED_SUITE(WaitTest);

TEST(WaitTest, WaitOnSeveralEventsAnswersTheOneSet) {
    HANDLE events[4];
    for (HANDLE& event : events)
        event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_TIMEOUT);

    for (DWORD which = 0; which < 4; ++which) {
        SetEvent(events[which]);
        EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + which);
        EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_TIMEOUT) << "consumed";
    }

    // Set from another thread while the waiter blocks.
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetLater job{start, events[2]};
    HANDLE thread = CreateThread(nullptr, 0, SetWhenStarted, &job, 0, nullptr);
    SetEvent(start);
    EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, kLong), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForSingleObject(thread, kLong), WAIT_OBJECT_0);

    // With several set, the lowest index wins and only that one is consumed.
    SetEvent(events[3]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 3);

    CloseHandle(thread);
    CloseHandle(start);
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST(WaitTest, WaitAllTakesNothingUntilEveryObjectIsSignalled) {
    HANDLE events[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr),
                        CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0) << "left signalled";
    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_TIMEOUT) << "both consumed";

    HANDLE twice[2] = {events[0], events[0]};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(WaitTest, TimeOutElapsesAndInfiniteWaitsForTheSet) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 60), WAIT_TIMEOUT);
    auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, std::chrono::milliseconds(60));

    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetLater job{start, event};
    HANDLE thread = CreateThread(nullptr, 0, SetWhenStarted, &job, 0, nullptr);
    SetEvent(start);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(start);
    CloseHandle(event);
}

struct Race {
    HANDLE events[2]; // the contested auto-reset event, then a manual "done" event
    LONG taken;
    LONG released;
};

DWORD TakeOnce(LPVOID parameter) {
    auto* race = static_cast<Race*>(parameter);
    DWORD result = WaitForMultipleObjects(2, race->events, FALSE, kLong);
    if (result == WAIT_OBJECT_0)
        InterlockedIncrement(&race->taken);
    else if (result == WAIT_OBJECT_0 + 1)
        InterlockedIncrement(&race->released);
    return 0;
}

// Waits (bounded) until the given number of threads block in a wait.
bool WaitForWaiters(size_t count) {
    for (int i = 0; i < 10000; ++i) {
        if (platform::WaitDispatcher::Instance().WaiterCount() >= count)
            return true;
        Sleep(1);
    }
    return false;
}

TEST(WaitTest, AutoResetEventGoesToExactlyOneOfManyWaiters) {
    constexpr int kThreads = 16;
    constexpr int kSets = 5;
    Race race{
        {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)},
        0,
        0};
    HANDLE threads[kThreads];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, TakeOnce, &race, 0, nullptr);
    ASSERT_TRUE(WaitForWaiters(kThreads));
    for (int i = 0; i < kSets; ++i)
        SetEvent(race.events[0]);
    SetEvent(race.events[1]);
    ASSERT_EQ(WaitForMultipleObjects(kThreads, threads, TRUE, kLong), WAIT_OBJECT_0);
    EXPECT_EQ(race.taken, kSets);
    EXPECT_EQ(race.released, kThreads - kSets);
    EXPECT_EQ(WaitForSingleObject(race.events[0], 0), WAIT_TIMEOUT) << "every set consumed";
    for (HANDLE thread : threads)
        CloseHandle(thread);
    CloseHandle(race.events[0]);
    CloseHandle(race.events[1]);
}

TEST(WaitTest, InvalidHandlesAndArgumentsFail) {
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x12345678));
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED) << "stale handle";
}

TEST(WaitTest, MutexIsOwnedByOneThreadAndReentrantForIt) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "re-entrant";

    auto tryFromOtherThread = [](LPVOID parameter) -> DWORD {
        return WaitForSingleObject(static_cast<HANDLE>(parameter), 0);
    };
    auto otherThreadResult = [&] {
        HANDLE thread = CreateThread(nullptr, 0, tryFromOtherThread, mutex, 0, nullptr);
        WaitForSingleObject(thread, kLong);
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        return code;
    };
    EXPECT_EQ(otherThreadResult(), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(otherThreadResult(), WAIT_TIMEOUT) << "still held once";
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_EQ(otherThreadResult(), WAIT_OBJECT_0) << "free again";
    CloseHandle(mutex);
}

TEST(WaitTest, NamedMutexOpenedAgainKeepsItsOwner) {
    HANDLE first = CreateMutexW(nullptr, TRUE, L"ruvato-test-mutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateMutexW(nullptr, TRUE, L"ruvato-test-mutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first)) << "the second creation took no extra ownership";
    CloseHandle(first);
    CloseHandle(second);
}

} // namespace
