#include "framework/core/TimeStamp.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

namespace {

class TimeStampTest : public testing::Test {
protected:
    void TearDown() override { platform::UseRealLocalTime(); }
};

SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second,
                     WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

TEST_F(TimeStampTest, SecondsFollowTheLocalClock) {
    struct Case {
        SYSTEMTIME local;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {LocalTime(1970, 1, 1, 0, 0, 0, 0), 0},
        {LocalTime(1970, 1, 2, 0, 0, 0, 0), 86400},
        {LocalTime(1970, 1, 1, 0, 0, 1, 999), 1}, // whole seconds, rounded toward zero
        {LocalTime(2004, 2, 29, 12, 30, 15, 0), 1078057815},
        {LocalTime(2038, 1, 19, 3, 14, 8, 0), 2147483648LL},
        {LocalTime(2106, 2, 7, 6, 28, 16, 0), 4294967296LL},
        {LocalTime(1969, 12, 31, 23, 59, 59, 0), -1},
    };
    for (const Case& c : cases) {
        platform::SetFakeLocalTime(c.local);
        std::uint32_t low = 12345;
        EXPECT_EQ(GetLocalSecondsSince1970(&low), c.seconds) << c.local.wYear;
        EXPECT_EQ(low, static_cast<std::uint32_t>(c.seconds)) << c.local.wYear;
        EXPECT_EQ(GetLocalSecondsSince1970(nullptr), c.seconds) << c.local.wYear;
    }
}

} // namespace
