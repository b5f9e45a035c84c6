// Local and system time, and conversions between SYSTEMTIME and FILETIME.
// Tests may freeze the clock; the frozen value serves local and system time alike.

#include "platform/kernel/Kernel.h"

#include <chrono>
#include <ctime>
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

void FromTm(const std::tm& tm, int milliseconds, SYSTEMTIME& time) {
    time.wYear = static_cast<WORD>(tm.tm_year + 1900);
    time.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    time.wDay = static_cast<WORD>(tm.tm_mday);
    time.wHour = static_cast<WORD>(tm.tm_hour);
    time.wMinute = static_cast<WORD>(tm.tm_min);
    time.wSecond = static_cast<WORD>(tm.tm_sec);
    time.wMilliseconds = static_cast<WORD>(milliseconds);
}

// Answers the frozen time when tests set one.
bool FakeTime(SYSTEMTIME& time) {
    std::lock_guard<std::mutex> lock(fakeMutex);
    if (!fakeTime)
        return false;
    time = *fakeTime;
    return true;
}

void NowAsSystemTime(SYSTEMTIME& time, bool local) {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (local)
        localtime_r(&seconds, &tm);
    else
        gmtime_r(&seconds, &tm);
    FromTm(tm, static_cast<int>(ms % 1000), time);
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    if (!FakeTime(*time))
        NowAsSystemTime(*time, true);
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (!FakeTime(*time))
        NowAsSystemTime(*time, false);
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
