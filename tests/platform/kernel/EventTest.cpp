/*
 * Checks manual-reset and auto-reset events: their state after creation, setting, resetting and
 * pulsing, and sharing by name. State is probed with waits of 0 ms, which return at once but still
 * use up the signal of an auto-reset event. The pulse test needs threads that are already blocked,
 * so it starts them, has WaitForWaiters confirm that they wait, and only then pulses.
 */
#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/WaitDispatcher.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

namespace {

// Generous bound for anything that must happen "soon" on a loaded machine.
constexpr DWORD kLong = 10000;

RUVATO_THREADED_SUITE(EventTest);

TEST(EventTest, InitialStateAndManualReset) {
    struct Case {
        BOOL manual;
        BOOL initial;
        DWORD first;  // result of the first wait of 0 ms
        DWORD second; // result of a second one
    };
    // A manual event stays set after a wait, so the second wait succeeds too. An auto event that
    // starts set lets the first wait through and times out on the second.
    const Case cases[] = {
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        HANDLE event = CreateEventW(nullptr, c.manual, c.initial, nullptr);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.first) << c.manual << c.initial;
        EXPECT_EQ(WaitForSingleObject(event, 0), c.second) << c.manual << c.initial;
        EXPECT_TRUE(CloseHandle(event));
    }
}

TEST(EventTest, SetAndResetThroughEventModify) {
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(EventModify(manual, EVENT_SET));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(EventModify(manual, EVENT_RESET));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(manual));
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(EventModify(manual, 42));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HANDLE automatic = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_TRUE(SetEvent(automatic));
    EXPECT_TRUE(SetEvent(automatic)); // a second set does not count twice
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(automatic);
}

// A pulse is not remembered: with nobody waiting it releases no one, and a later wait times out.
TEST(EventTest, PulseWithoutWaitersLeavesTheEventReset) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(PulseEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

struct PulseShared {
    HANDLE event;
    LONG woken;
};

DWORD WaitForPulse(LPVOID parameter) {
    auto* shared = static_cast<PulseShared*>(parameter);
    // A wait that times out is not counted. The increment is interlocked because several threads
    // may wake at the same moment.
    if (WaitForSingleObject(shared->event, kLong) == WAIT_OBJECT_0)
        InterlockedIncrement(&shared->woken);
    return 0;
}

// Waits (bounded) until the given number of threads block in a wait: a pulse only
// reaches threads that are already waiting.
bool WaitForWaiters(size_t count) {
    // Up to 10000 tries with a sleep of 1 ms each, so it gives up after some ten seconds or more.
    for (int i = 0; i < 10000; ++i) {
        if (platform::WaitDispatcher::Instance().WaiterCount() >= count)
            return true;
        Sleep(1);
    }
    return false;
}

TEST(EventTest, PulseReleasesEveryWaiterOfAManualEventAndOneOfAnAutoEvent) {
    for (BOOL manual : {TRUE, FALSE}) {
        PulseShared shared{CreateEventW(nullptr, manual, FALSE, nullptr), 0};
        HANDLE threads[3];
        for (HANDLE& thread : threads)
            thread = CreateThread(nullptr, 0, WaitForPulse, &shared, 0, nullptr);
        ASSERT_TRUE(WaitForWaiters(3));
        PulseEvent(shared.event);
        if (manual) {
            // Waits for the threads to end, not just to wake, so their increments are done before
            // woken is read.
            EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, kLong), WAIT_OBJECT_0);
            EXPECT_EQ(shared.woken, 3);
        } else {
            // FALSE waits for any one thread, whose index must be below 3. That thread counted
            // itself before it ended and the other two are still blocked, so woken is 1.
            EXPECT_LT(WaitForMultipleObjects(3, threads, FALSE, kLong), WAIT_OBJECT_0 + 3);
            EXPECT_EQ(shared.woken, 1);
            // Each set goes to one of the two remaining waiters.
            SetEvent(shared.event);
            SetEvent(shared.event);
            EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, kLong), WAIT_OBJECT_0);
        }
        // No signal is left over: the pulse left the event reset, and the later sets were used up
        // by the waiters.
        EXPECT_EQ(WaitForSingleObject(shared.event, 0), WAIT_TIMEOUT);
        for (HANDLE thread : threads)
            CloseHandle(thread);
        CloseHandle(shared.event);
    }
}

TEST(EventTest, NamedEventIsOpenedBySecondCreation) {
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"ruvato-test-event");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    HANDLE second = CreateEventW(nullptr, TRUE, FALSE, L"ruvato-test-event");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Two handles, one event: a set through the first is seen through the second.
    EXPECT_NE(first, second);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);

    // Closing both handles ended the event, so the same name now creates a new one that does not
    // inherit the set state.
    HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, L"ruvato-test-event");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
    CloseHandle(fresh);
}

} // namespace
