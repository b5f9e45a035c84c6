#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

namespace {

RUVATO_THREADED_SUITE(InterlockedTest);

TEST(InterlockedTest, OperationsAnswerAsOnTheDevice) {
    LONG volatile value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12) << "no match, no store";
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedDecrement(&value), 0);
    EXPECT_EQ(InterlockedDecrement(&value), -1);
}

DWORD CountUp(LPVOID parameter) {
    for (int i = 0; i < 100000; ++i)
        InterlockedIncrement(static_cast<LONG volatile*>(parameter));
    return 0;
}

TEST(InterlockedTest, IncrementsOfManyThreadsAreNotLost) {
    LONG volatile counter = 0;
    HANDLE threads[8];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, CountUp, const_cast<LONG*>(&counter), 0, nullptr);
    ASSERT_EQ(WaitForMultipleObjects(8, threads, TRUE, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(counter, 800000);
    for (HANDLE thread : threads)
        CloseHandle(thread);
}

} // namespace
