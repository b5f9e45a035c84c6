// Local and system time of the device clock and zone, and conversions between SYSTEMTIME
// and FILETIME. Tests may freeze the clock; the frozen value serves local and system time
// alike.

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/DeviceClock.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace {

std::mutex fakeMutex;
std::optional<SYSTEMTIME> fakeTime;

constexpr ULONGLONG kTicksPerMillisecond = 10000;
constexpr ULONGLONG kMillisecondsPerDay = 86400000;

// Days since 1 March of year 0 of the proleptic Gregorian calendar (civil-day algorithm).
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day) {
    year -= month <= 2;
    LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<LONGLONG>(dayOfEra);
}

void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day) {
    LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2);
}

const LONGLONG kEpoch1601 = DaysFromCivil(1601, 1, 1);

unsigned DaysInMonth(unsigned year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Answers the frozen time when tests set one.
bool FakeTime(SYSTEMTIME& time) {
    std::lock_guard<std::mutex> lock(fakeMutex);
    if (!fakeTime)
        return false;
    time = *fakeTime;
    return true;
}

// Windows' epoch is 1601, the host's 1970: 11644473600 s apart, in 100 ns units.
constexpr LONGLONG kEpochDifference = 116444736000000000LL;
constexpr LONGLONG kTicksPerMinute = 600000000LL;

LONGLONG HostNowTicks() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return kEpochDifference +
           std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
}

LONGLONG Ticks(const FILETIME& time) {
    return static_cast<LONGLONG>(static_cast<ULONGLONG>(time.dwHighDateTime) << 32 |
                                 time.dwLowDateTime);
}

FILETIME FromTicks(LONGLONG ticks) {
    const auto value = static_cast<ULONGLONG>(ticks);
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

bool ToTicks(const SYSTEMTIME& time, LONGLONG& ticks) {
    FILETIME fileTime;
    if (!SystemTimeToFileTime(&time, &fileTime))
        return false;
    ticks = Ticks(fileTime);
    return true;
}

// The moment (local time) at which a zone's date falls in the given year; false when the
// date names no moment of that year.
bool TransitionInYear(const SYSTEMTIME& date, unsigned year, LONGLONG& ticks) {
    if (date.wMonth < 1 || date.wMonth > 12 || date.wHour > 23 || date.wMinute > 59 ||
        date.wSecond > 59 || date.wMilliseconds > 999)
        return false;
    if (date.wYear != 0) {
        // A moment of one year only.
        return date.wYear == year && ToTicks(date, ticks);
    }
    if (date.wDayOfWeek > 6 || date.wDay < 1 || date.wDay > 5)
        return false;
    SYSTEMTIME first{static_cast<WORD>(year), date.wMonth, 0, 1, 0, 0, 0, 0};
    FILETIME firstTime;
    SYSTEMTIME firstDay;
    if (!SystemTimeToFileTime(&first, &firstTime) || !FileTimeToSystemTime(&firstTime, &firstDay))
        return false;
    unsigned day = 1 + (date.wDayOfWeek + 7 - firstDay.wDayOfWeek) % 7 + (date.wDay - 1) * 7u;
    while (day > DaysInMonth(year, date.wMonth))
        day -= 7; // week 5 is the last one of the month
    SYSTEMTIME moment{static_cast<WORD>(year),
                      date.wMonth,
                      0,
                      static_cast<WORD>(day),
                      date.wHour,
                      date.wMinute,
                      date.wSecond,
                      date.wMilliseconds};
    return ToTicks(moment, ticks);
}

// Which bias of the zone applies at the UTC moment.
DWORD ZoneIdAt(const TIME_ZONE_INFORMATION& zone, LONGLONG utc) {
    if (zone.StandardDate.wMonth == 0 || zone.DaylightDate.wMonth == 0)
        return TIME_ZONE_ID_UNKNOWN;
    SYSTEMTIME standardLocal;
    const LONGLONG standardBias = static_cast<LONGLONG>(zone.Bias) + zone.StandardBias;
    const LONGLONG daylightBias = static_cast<LONGLONG>(zone.Bias) + zone.DaylightBias;
    const FILETIME shifted = FromTicks(utc - standardBias * kTicksPerMinute);
    if (!FileTimeToSystemTime(&shifted, &standardLocal))
        return TIME_ZONE_ID_STANDARD;
    LONGLONG start = 0, end = 0;
    if (!TransitionInYear(zone.DaylightDate, standardLocal.wYear, start) ||
        !TransitionInYear(zone.StandardDate, standardLocal.wYear, end))
        return TIME_ZONE_ID_STANDARD;
    // The change to daylight time is given in standard time, the change back in daylight
    // time.
    start += standardBias * kTicksPerMinute;
    end += daylightBias * kTicksPerMinute;
    const bool daylight = start < end ? utc >= start && utc < end : utc >= start || utc < end;
    return daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

// In minutes, wide enough for any two biases a caller may set.
LONGLONG BiasOf(const TIME_ZONE_INFORMATION& zone, DWORD id) {
    if (id == TIME_ZONE_ID_DAYLIGHT)
        return static_cast<LONGLONG>(zone.Bias) + zone.DaylightBias;
    if (id == TIME_ZONE_ID_STANDARD)
        return static_cast<LONGLONG>(zone.Bias) + zone.StandardBias;
    return zone.Bias;
}

void DeviceSystemTime(SYSTEMTIME& time) {
    const FILETIME now = FromTicks(HostNowTicks() + platform::DeviceClockOffset());
    if (!FileTimeToSystemTime(&now, &time))
        time = SYSTEMTIME{1601, 1, 1, 1, 0, 0, 0, 0};
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    if (FakeTime(*time))
        return;
    SYSTEMTIME utc;
    DeviceSystemTime(utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, time))
        *time = utc;
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (!FakeTime(*time))
        DeviceSystemTime(*time);
}

BOOL SetSystemTime(const SYSTEMTIME* time) {
    LONGLONG ticks = 0;
    if (time == nullptr || !ToTicks(*time, ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::SetDeviceClockOffset(ticks - HostNowTicks());
    return TRUE;
}

BOOL SetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) {
    if (zone == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::SetDeviceZone(*zone);
    return TRUE;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone) {
    if (zone == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    *zone = TIME_ZONE_INFORMATION{};
    if (!platform::GetDeviceZone(*zone))
        return TIME_ZONE_ID_UNKNOWN;
    SYSTEMTIME now;
    GetSystemTime(&now);
    LONGLONG ticks = 0;
    return ToTicks(now, ticks) ? ZoneIdAt(*zone, ticks) : TIME_ZONE_ID_UNKNOWN;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     LPSYSTEMTIME local) {
    LONGLONG ticks = 0;
    if (utc == nullptr || local == nullptr || !ToTicks(*utc, ticks)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TIME_ZONE_INFORMATION device{};
    if (zone == nullptr)
        zone = platform::GetDeviceZone(device) ? &device : nullptr;
    if (zone == nullptr) {
        // No zone set: the device's local time is UTC.
        FILETIME same = FromTicks(ticks);
        return FileTimeToSystemTime(&same, local); // with its day of the week
    }
    const FILETIME shifted =
        FromTicks(ticks - BiasOf(*zone, ZoneIdAt(*zone, ticks)) * kTicksPerMinute);
    return FileTimeToSystemTime(&shifted, local);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
    if (st == nullptr || fileTime == nullptr || st->wYear < 1601 || st->wYear > 30827 ||
        st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ULONGLONG days =
        static_cast<ULONGLONG>(DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kEpoch1601);
    ULONGLONG ms = days * kMillisecondsPerDay +
                   ((st->wHour * 60ULL + st->wMinute) * 60ULL + st->wSecond) * 1000ULL +
                   st->wMilliseconds;
    ULONGLONG ticks = ms * kTicksPerMillisecond;
    fileTime->dwLowDateTime = static_cast<DWORD>(ticks);
    fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME st) {
    if (fileTime == nullptr || st == nullptr || (fileTime->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ULONGLONG ticks =
        (static_cast<ULONGLONG>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    ULONGLONG ms = ticks / kTicksPerMillisecond;
    ULONGLONG days = ms / kMillisecondsPerDay;
    ULONGLONG msOfDay = ms % kMillisecondsPerDay;
    LONGLONG year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(static_cast<LONGLONG>(days) + kEpoch1601, year, month, day);
    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDay = static_cast<WORD>(day);
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1 January 1601 was a Monday
    st->wHour = static_cast<WORD>(msOfDay / 3600000);
    st->wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
    st->wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
    st->wMilliseconds = static_cast<WORD>(msOfDay % 1000);
    return TRUE;
}

void platform::SetFakeLocalTime(const SYSTEMTIME& time) {
    std::lock_guard<std::mutex> lock(fakeMutex);
    fakeTime = time;
}

void platform::UseRealLocalTime() {
    std::lock_guard<std::mutex> lock(fakeMutex);
    fakeTime.reset();
}
