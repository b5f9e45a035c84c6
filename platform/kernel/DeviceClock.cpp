#include "platform/kernel/detail/DeviceClock.h"

#include "platform/crt/Utf8.h"
#include "platform/files/Files.h"
#include "platform/files/detail/AtomicHostWrite.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// offset=<100 ns units>
// zone=<bias>|<standard bias>|<daylight bias>|<standard date: 8 fields>|<daylight date>
// standardname=<UTF-8>
// daylightname=<UTF-8>
constexpr wchar_t kClockFile[] = L"\\DeviceClock.txt";
constexpr size_t kNameLength = 32; // characters of a zone name with its terminator
// FILETIME units: about 9500 years, more than the span from 1601 to 30827.
constexpr long long kOffsetLimit = 3000000000000000000LL;

struct ClockState {
    LONGLONG offset = 0;
    bool hasZone = false;
    TIME_ZONE_INFORMATION zone{};
};

std::mutex stateMutex;
ClockState state;
std::string loadedFrom;
bool loaded = false;

void CopyName(WCHAR (&target)[kNameLength], const std::wstring& name) {
    const size_t length = std::min(name.size(), kNameLength - 1);
    std::wmemcpy(target, name.data(), length);
    target[length] = 0;
}

bool ParseZone(const std::string& text, TIME_ZONE_INFORMATION& zone) {
    long bias = 0, standardBias = 0, daylightBias = 0;
    unsigned s[8], d[8];
    const int read =
        std::sscanf(text.c_str(), "%ld|%ld|%ld|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u|%u",
                    &bias, &standardBias, &daylightBias, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5],
                    &s[6], &s[7], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7]);
    if (read != 19)
        return false;
    auto date = [](const unsigned(&f)[8]) {
        return SYSTEMTIME{static_cast<WORD>(f[0]), static_cast<WORD>(f[1]), static_cast<WORD>(f[2]),
                          static_cast<WORD>(f[3]), static_cast<WORD>(f[4]), static_cast<WORD>(f[5]),
                          static_cast<WORD>(f[6]), static_cast<WORD>(f[7])};
    };
    zone.Bias = static_cast<LONG>(bias);
    zone.StandardBias = static_cast<LONG>(standardBias);
    zone.DaylightBias = static_cast<LONG>(daylightBias);
    zone.StandardDate = date(s);
    zone.DaylightDate = date(d);
    return true;
}

ClockState Parse(const std::string& text) {
    ClockState parsed;
    std::istringstream lines(text);
    std::string line, standardName, daylightName;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        long long offset = 0;
        // A damaged value beyond any date a SYSTEMTIME can hold is left out.
        if (key == "offset" && std::sscanf(value.c_str(), "%lld", &offset) == 1 &&
            offset > -kOffsetLimit && offset < kOffsetLimit)
            parsed.offset = offset;
        else if (key == "zone")
            parsed.hasZone = ParseZone(value, parsed.zone);
        else if (key == "standardname")
            standardName = value;
        else if (key == "daylightname")
            daylightName = value;
    }
    if (parsed.hasZone) {
        CopyName(parsed.zone.StandardName, platform::Utf8ToWide(standardName));
        CopyName(parsed.zone.DaylightName, platform::Utf8ToWide(daylightName));
    }
    return parsed;
}

void AppendDate(std::string& text, const SYSTEMTIME& t) {
    for (WORD field :
         {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        text += "|" + std::to_string(field);
}

std::string Format(const ClockState& clock) {
    std::string text = "offset=" + std::to_string(clock.offset) + "\n";
    if (!clock.hasZone)
        return text;
    const TIME_ZONE_INFORMATION& z = clock.zone;
    text += "zone=" + std::to_string(z.Bias) + "|" + std::to_string(z.StandardBias) + "|" +
            std::to_string(z.DaylightBias);
    AppendDate(text, z.StandardDate);
    AppendDate(text, z.DaylightDate);
    text += "\nstandardname=" + platform::WideToUtf8(z.StandardName) + "\n";
    text += "daylightname=" + platform::WideToUtf8(z.DaylightName) + "\n";
    return text;
}

// Under stateMutex: the state of the current device root.
std::string LoadCurrent() {
    const std::string path = platform::ResolveDevicePath(kClockFile);
    if (!loaded || path != loadedFrom) {
        state = Parse(platform::ReadHostFileText(path));
        loadedFrom = path;
        loaded = true;
    }
    return path;
}

} // namespace

namespace platform {

LONGLONG DeviceClockOffset() {
    std::lock_guard<std::mutex> lock(stateMutex);
    LoadCurrent();
    return state.offset;
}

void SetDeviceClockOffset(LONGLONG offset) {
    std::lock_guard<std::mutex> lock(stateMutex);
    const std::string path = LoadCurrent();
    state.offset = offset;
    WriteHostFileAtomically(path, Format(state));
}

bool GetDeviceZone(TIME_ZONE_INFORMATION& zone) {
    std::lock_guard<std::mutex> lock(stateMutex);
    LoadCurrent();
    if (!state.hasZone)
        return false;
    zone = state.zone;
    return true;
}

void SetDeviceZone(const TIME_ZONE_INFORMATION& zone) {
    std::lock_guard<std::mutex> lock(stateMutex);
    const std::string path = LoadCurrent();
    state.zone = zone;
    // Names are kept terminated whatever the caller left in the arrays.
    state.zone.StandardName[kNameLength - 1] = 0;
    state.zone.DaylightName[kNameLength - 1] = 0;
    state.hasZone = true;
    WriteHostFileAtomically(path, Format(state));
}

} // namespace platform
