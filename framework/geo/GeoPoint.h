#pragma once
// A map position in integer micro-degrees (degrees times 1,000,000): x longitude, y latitude.
// The drawing code uses the same type for screen coordinates.

#include <cstdint>

struct GeoPoint {
    std::int32_t x;
    std::int32_t y;
};
