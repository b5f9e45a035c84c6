#pragma once
// Narrowing helpers of the projections: a value beyond the 32-bit range becomes the nearest
// 32-bit value instead of wrapping (a point far off the map must not wrap onto the screen)
// and a double that is not a number becomes 0, so no conversion is undefined.

#include <cmath>
#include <cstdint>
#include <limits>

namespace maprender_detail {

inline std::int32_t SaturateToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Truncates toward zero.
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Truncates toward zero into the range [-limit, limit].
inline std::int64_t TruncateToInt64(double value, std::int64_t limit) {
    if (std::isnan(value)) {
        return 0;
    }
    const double bound = static_cast<double>(limit);
    if (value >= bound) {
        return limit;
    }
    if (value <= -bound) {
        return -limit;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace maprender_detail
