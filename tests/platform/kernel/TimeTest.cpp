#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTest, FakeTickCountIsFrozenUntilReleased) {
    platform::SetFakeTickCount(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    Sleep(5);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    platform::SetFakeTickCount(0x7FFFFFFFu);
    EXPECT_EQ(GetTickCount(), 0x7FFFFFFFu);

    // Waits keep real time while the counter is frozen.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 20), WAIT_TIMEOUT);
    CloseHandle(event);

    platform::UseRealTickCount();
    DWORD first = GetTickCount();
    Sleep(20);
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - first), 20u) << "wrapping difference";
}

TEST(TimeTest, FakeLocalTimeServesLocalAndSystemTime) {
    SYSTEMTIME fake{2009, 6, 3, 17, 8, 30, 15, 250};
    platform::SetFakeLocalTime(fake);
    SYSTEMTIME local{}, system{};
    GetLocalTime(&local);
    GetSystemTime(&system);
    EXPECT_EQ(local.wYear, 2009);
    EXPECT_EQ(local.wDay, 17);
    EXPECT_EQ(local.wMilliseconds, 250);
    EXPECT_EQ(system.wMinute, 30);
    platform::UseRealLocalTime();
    GetLocalTime(&local);
    EXPECT_GE(local.wYear, 2024);
}

TEST(TimeTest, SystemTimeAndFileTimeConvertBothWays) {
    struct Case {
        SYSTEMTIME time;
        ULONGLONG ticks; // 100 ns since 1601-01-01
    };
    const Case cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},                        // Monday
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},       // Thursday
        {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ULL}, // leap day, Tuesday
        {{2038, 1, 2, 19, 3, 14, 8, 0}, 137919572480000000ULL},     // Tuesday
    };
    for (const Case& c : cases) {
        FILETIME fileTime{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime));
        ULONGLONG ticks =
            (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
        EXPECT_EQ(ticks, c.ticks) << c.time.wYear;
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek) << c.time.wYear;
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
    const SYSTEMTIME invalid[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0},
        {2001, 2, 0, 29, 0, 0, 0, 0},
        {2001, 13, 0, 1, 0, 0, 0, 0},
        {2001, 1, 0, 1, 24, 0, 0, 0},
    };
    for (const SYSTEMTIME& time : invalid) {
        FILETIME fileTime{};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime)) << time.wYear << "-" << time.wMonth;
    }
}

} // namespace
