/*
 * Checks the device's clock and time zone, which are kept per TempDeviceRoot and apart from the
 * host's own. The helpers build zone rules and turn times into tick counts, so that expected and
 * actual times can be compared or subtracted. The conversion test passes its zones directly, while
 * the others work on the state of a device root. A running clock is checked by bounds, since time
 * passes between two calls; converted and frozen times are compared exactly.
 */
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <optional>
#include <string>

namespace {

// Joins the two halves of a FILETIME into one count of 100-nanosecond steps. The weekday plays no
// part in this, so a test that cares about it compares it separately.
LONGLONG Ticks(const SYSTEMTIME& time) {
    FILETIME fileTime{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &fileTime));
    return static_cast<LONGLONG>(static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32 |
                                 fileTime.dwLowDateTime);
}

// 60 seconds of 10,000,000 ticks each.
constexpr LONGLONG kTicksPerMinute = 600000000LL;

// Central European time: UTC+1, daylight saving from the last Sunday of March at 2:00 to
// the last Sunday of October at 3:00.
TIME_ZONE_INFORMATION CentralEurope() {
    TIME_ZONE_INFORMATION zone{};
    // Biases are the minutes to add to local time to get UTC, so zones east of Greenwich are
    // negative. In summer the two add up: -60 and -60 put local time 120 minutes ahead.
    zone.Bias = -60;
    zone.StandardBias = 0;
    zone.DaylightBias = -60;
    // Year 0 selects the recurring form: month, weekday (0 is Sunday), which such weekday of the
    // month, hour. Week 5 means the last one, even in a month with four. Each hour is in the local
    // time in force just before the change.
    zone.StandardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
    zone.DaylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
    std::wcscpy(zone.StandardName, L"W. Europe Standard Time");
    std::wcscpy(zone.DaylightName, L"W. Europe Daylight Time");
    return zone;
}

// Eastern Australia: UTC+10, daylight saving from the first Sunday of October at 2:00 to
// the first Sunday of April at 3:00, across the turn of the year.
TIME_ZONE_INFORMATION EasternAustralia() {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -600;
    zone.DaylightBias = -60;
    // Standard time starts in April and daylight time in October, so January falls in daylight
    // time: 600 + 60 minutes make UTC+11.
    zone.StandardDate = SYSTEMTIME{0, 4, 0, 1, 3, 0, 0, 0};
    zone.DaylightDate = SYSTEMTIME{0, 10, 0, 1, 2, 0, 0, 0};
    return zone;
}

// Both change dates keep month 0, which marks a zone without daylight saving.
TIME_ZONE_INFORMATION WithoutDaylightSaving(LONG bias) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = bias;
    zone.DaylightBias = -60; // not used: the zone has no dates
    return zone;
}

// Sets TZ for the scope and puts the previous value back.
class HostZone {
public:
    // Copies the old value, because the pointer from getenv need not stay valid after setenv.
    // tzset makes the C library take up the new zone.
    explicit HostZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was not set before is removed again, which differs from setting it to an empty
    // string.
    ~HostZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST(DeviceClockTest, WithoutADeviceZoneLocalTimeIsUtcWhateverTheHostZone) {
    TempDeviceRoot root;
    for (const char* hostZone : {"NPT-5:45", "PST8PDT,M3.2.0,M11.1.0", "UTC0"}) {
        HostZone zone(hostZone);
        SYSTEMTIME before{}, local{}, after{};
        // Local time is read between two system times, so without a device zone it has to lie
        // between them.
        GetSystemTime(&before);
        GetLocalTime(&local);
        GetSystemTime(&after);
        EXPECT_LE(Ticks(before), Ticks(local)) << hostZone;
        EXPECT_LE(Ticks(local), Ticks(after)) << hostZone;
        TIME_ZONE_INFORMATION none;
        EXPECT_EQ(GetTimeZoneInformation(&none), TIME_ZONE_ID_UNKNOWN);
        EXPECT_EQ(none.Bias, 0);
        EXPECT_EQ(none.StandardName[0], 0);
    }
}

TEST(DeviceClockTest, ZoneRulesApplyTheDaylightDates) {
    struct Case {
        const char* what;
        TIME_ZONE_INFORMATION zone;
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    // The fields run year, month, weekday, day, hour, minute. A bias of -330 turns 12:00 UTC into
    // 17:30, and one of 300 turns 2:00 on 1 January into 21:00 on 31 December.
    const Case cases[] = {
        {"winter", CentralEurope(), {2026, 1, 4, 15, 12, 0, 0, 0}, {2026, 1, 4, 15, 13, 0, 0, 0}},
        {"summer", CentralEurope(), {2026, 7, 3, 1, 12, 0, 0, 0}, {2026, 7, 3, 1, 14, 0, 0, 0}},
        // 29 March 2026 is the last Sunday of March: 2:00 standard time is 1:00 UTC.
        {"before the change",
         CentralEurope(),
         {2026, 3, 0, 29, 0, 59, 0, 0},
         {2026, 3, 0, 29, 1, 59, 0, 0}},
        {"at the change",
         CentralEurope(),
         {2026, 3, 0, 29, 1, 0, 0, 0},
         {2026, 3, 0, 29, 3, 0, 0, 0}},
        // 25 October 2026, the last Sunday of October: 3:00 daylight time is 1:00 UTC.
        {"before the change back",
         CentralEurope(),
         {2026, 10, 0, 25, 0, 59, 0, 0},
         {2026, 10, 0, 25, 2, 59, 0, 0}},
        {"at the change back",
         CentralEurope(),
         {2026, 10, 0, 25, 1, 0, 0, 0},
         {2026, 10, 0, 25, 2, 0, 0, 0}},
        // Week 5 of a month with five Sundays: 31 March 2024.
        {"fifth Sunday",
         CentralEurope(),
         {2024, 3, 0, 31, 1, 0, 0, 0},
         {2024, 3, 0, 31, 3, 0, 0, 0}},
        {"southern summer",
         EasternAustralia(),
         {2026, 1, 4, 15, 0, 0, 0, 0},
         {2026, 1, 4, 15, 11, 0, 0, 0}},
        {"southern winter",
         EasternAustralia(),
         {2026, 7, 3, 1, 0, 0, 0, 0},
         {2026, 7, 3, 1, 10, 0, 0, 0}},
        {"no daylight dates",
         WithoutDaylightSaving(-330),
         {2026, 7, 3, 1, 12, 0, 0, 0},
         {2026, 7, 3, 1, 17, 30, 0, 0}},
        {"across midnight",
         WithoutDaylightSaving(300),
         {2026, 1, 4, 1, 2, 0, 0, 0},
         {2025, 12, 3, 31, 21, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SYSTEMTIME local{};
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&c.zone, &c.utc, &local)) << c.what;
        EXPECT_EQ(Ticks(local), Ticks(c.local)) << c.what;
        // Crossing midnight has to move the weekday too, as from Thursday back to Wednesday in the
        // last case.
        EXPECT_EQ(local.wDayOfWeek, c.local.wDayOfWeek) << c.what;
    }
}

TEST(DeviceClockTest, TheDeviceClockAndZoneStayUnderTheirDeviceRoot) {
    std::time_t hostNow = std::time(nullptr);
    {
        TempDeviceRoot root;
        const SYSTEMTIME set{2031, 7, 2, 1, 12, 0, 0, 0};
        ASSERT_TRUE(SetSystemTime(&set));
        const TIME_ZONE_INFORMATION cet = CentralEurope();
        ASSERT_TRUE(SetTimeZoneInformation(&cet));

        SYSTEMTIME system{}, local{};
        // System time is read first, so the difference to local time below should not fall short
        // of the zone's offset.
        GetSystemTime(&system);
        GetLocalTime(&local);
        // The device clock runs on from the time set; an hour covers any slow machine.
        EXPECT_GE(Ticks(system), Ticks(set));
        EXPECT_LT(Ticks(system), Ticks(set) + 60 * kTicksPerMinute);
        // Read one after the other, the two times may be a few milliseconds apart.
        const LONGLONG zoneSkew = Ticks(local) - Ticks(system) - 120 * kTicksPerMinute;
        EXPECT_GE(zoneSkew, 0) << "CEST in July";
        EXPECT_LT(zoneSkew, kTicksPerMinute) << "CEST in July";

        TIME_ZONE_INFORMATION read{};
        EXPECT_EQ(GetTimeZoneInformation(&read), TIME_ZONE_ID_DAYLIGHT);
        EXPECT_EQ(read.Bias, -60);
        EXPECT_EQ(read.DaylightDate.wMonth, 3);
        EXPECT_EQ(std::wstring(read.StandardName), L"W. Europe Standard Time");

        const SYSTEMTIME invalid{2031, 2, 0, 30, 0, 0, 0, 0};
        EXPECT_FALSE(SetSystemTime(&invalid));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // The host's clock is not touched.
        EXPECT_LT(std::time(nullptr) - hostNow, 3600);
    }
    // The first root is gone by now, and the year 2031 and the zone set under it must not show
    // here.
    TempDeviceRoot other;
    SYSTEMTIME system{}, local{};
    GetSystemTime(&system);
    GetLocalTime(&local);
    EXPECT_EQ(system.wYear, static_cast<WORD>(std::gmtime(&hostNow)->tm_year + 1900));
    EXPECT_GE(Ticks(local) - Ticks(system), 0) << "no zone under this root: UTC";
    EXPECT_LT(Ticks(local) - Ticks(system), kTicksPerMinute);
    TIME_ZONE_INFORMATION none;
    EXPECT_EQ(GetTimeZoneInformation(&none), TIME_ZONE_ID_UNKNOWN);
}

TEST(DeviceClockTest, AFrozenClockServesBothTimesOverTheDeviceClockAndZone) {
    TempDeviceRoot root;
    const SYSTEMTIME set{2031, 7, 2, 1, 12, 0, 0, 0};
    ASSERT_TRUE(SetSystemTime(&set));
    const TIME_ZONE_INFORMATION cet = CentralEurope();
    ASSERT_TRUE(SetTimeZoneInformation(&cet));
    const SYSTEMTIME frozen{2009, 6, 3, 17, 8, 30, 15, 250};
    platform::SetFakeLocalTime(frozen);
    SYSTEMTIME local{}, system{};
    GetLocalTime(&local);
    GetSystemTime(&system);
    platform::UseRealLocalTime();
    // Both calls give the same frozen time: neither the zone's two hours nor the clock set to 2031
    // shows through.
    EXPECT_EQ(Ticks(local), Ticks(frozen));
    EXPECT_EQ(Ticks(system), Ticks(frozen));
}

} // namespace
