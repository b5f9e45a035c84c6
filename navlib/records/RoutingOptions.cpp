#include "navlib/records/RoutingOptions.h"

#include "navlib/records/detail/SplitFields.h"

#include <algorithm>
#include <cwchar>

RoutingOptions::RoutingOptions() : valid(0), speedsA{}, speedsB{}, profileFlag(1) {}

namespace {

// A decimal integer up to the first non-digit, 0 when the field starts with none; values
// beyond 32 bits saturate.
std::int32_t ReadInteger(const std::wstring& field) {
    const long long value = std::wcstoll(field.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

bool RoutingOptions::fromText(const std::wstring& text) {
    const std::vector<std::wstring> fields = navrecords_detail::SplitFields(text);
    // The numbers present are taken in order even when some are missing: a short text
    // read over a valid record leaves it invalid with its leading fields replaced.
    const std::size_t numbers = std::min(fields.size(), static_cast<std::size_t>(kFieldCount));
    for (std::size_t i = 0; i < numbers; ++i) {
        const std::int32_t value = ReadInteger(fields[i]);
        if (i == 0) {
            profileFlag = value;
        } else if (i <= static_cast<std::size_t>(kSpeedCount)) {
            speedsA[i - 1] = value;
        } else {
            speedsB[i - 1 - kSpeedCount] = value;
        }
    }
    if (numbers < static_cast<std::size_t>(kFieldCount)) {
        valid = 0;
        return false;
    }
    if (fields.size() > static_cast<std::size_t>(kFieldCount)) {
        name = fields[kFieldCount];
    } else {
        name.clear();
    }
    valid = 1;
    return true;
}

std::wstring RoutingOptions::toText() const {
    std::wstring text = std::to_wstring(profileFlag);
    for (std::int32_t speed : speedsA) {
        text += L'|';
        text += std::to_wstring(speed);
    }
    for (std::int32_t speed : speedsB) {
        text += L'|';
        text += std::to_wstring(speed);
    }
    if (!name.empty()) {
        text += L'|';
        text += name;
    }
    return text;
}
