#include "framework/core/TimeStamp.h"

#include "platform/kernel/Kernel.h"

namespace {

// 100-nanosecond units since 1601, as one signed number.
std::int64_t ToUnits(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) |
                                     file.dwLowDateTime);
}

} // namespace

std::int64_t GetLocalSecondsSince1970(std::uint32_t* out) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SYSTEMTIME epoch{};
    epoch.wYear = 1970;
    epoch.wMonth = 1;
    epoch.wDay = 1;
    const std::int64_t seconds = (ToUnits(now) - ToUnits(epoch)) / 10000000;
    if (out != nullptr) {
        *out = static_cast<std::uint32_t>(seconds);
    }
    return seconds;
}
