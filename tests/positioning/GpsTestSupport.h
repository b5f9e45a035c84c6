#pragma once
// Helpers shared by the positioning tests: a receiver-type section written into a GPS
// configuration file, and the clock frozen at a UTC moment for the life of the object.

#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <ctime>
#include <string>

// Seconds since 1970 of a UTC date and time, by the C library.
inline std::uint32_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<std::uint32_t>(timegm(&t));
}

class FrozenClock {
public:
    FrozenClock(int year, int month, int day, int hour, int minute, int second) {
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(year);
        time.wMonth = static_cast<WORD>(month);
        time.wDay = static_cast<WORD>(day);
        time.wHour = static_cast<WORD>(hour);
        time.wMinute = static_cast<WORD>(minute);
        time.wSecond = static_cast<WORD>(second);
        platform::SetFakeLocalTime(time);
    }
    ~FrozenClock() { platform::UseRealLocalTime(); }
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
};

// GetTickCount frozen at a value for the life of the object.
class FrozenTicks {
public:
    explicit FrozenTicks(DWORD ticks) { platform::SetFakeTickCount(ticks); }
    ~FrozenTicks() { platform::UseRealTickCount(); }
    FrozenTicks(const FrozenTicks&) = delete;
    FrozenTicks& operator=(const FrozenTicks&) = delete;
};
