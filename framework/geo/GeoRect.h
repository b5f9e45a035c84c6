#pragma once
// A rectangle of signed 32-bit integers: micro-degrees on the map side, pixels in the drawing
// code. The overlap tests assume normalised rectangles (x0 <= x1, y0 <= y1).

#include "framework/geo/GeoPoint.h"

#include <cstdint>

struct GeoRect {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;

    // The sums wrap around as 32-bit additions do on the device; the division truncates
    // toward zero.
    GeoPoint Center() const { return GeoPoint{WrappingSum(x0, x1) / 2, WrappingSum(y0, y1) / 2}; }

    // True when the rectangles share an area; rectangles that only touch do not overlap.
    // Rectangles with the same low corner on an axis overlap on it whatever their widths.
    bool Overlaps(const GeoRect& b) const {
        return AxisOverlaps(x0, x1, b.x0, b.x1) && AxisOverlaps(y0, y1, b.y0, b.y1);
    }

    // True when the rectangles share an area or touch.
    bool Intersects(const GeoRect& b) const {
        if (b.x0 > x0 && b.x0 > x1) {
            return false;
        }
        if (b.x1 < x0) {
            return false;
        }
        if (b.y0 > y0 && b.y0 > y1) {
            return false;
        }
        if (b.y1 < y0) {
            return false;
        }
        return true;
    }

    bool operator==(const GeoRect& b) const {
        return x0 == b.x0 && x1 == b.x1 && y0 == b.y0 && y1 == b.y1;
    }

private:
    static std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                         static_cast<std::uint32_t>(b));
    }

    static bool AxisOverlaps(std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
        if (b0 > a0) {
            return b0 < a1;
        }
        if (b0 < a0) {
            return b1 > a0;
        }
        return true;
    }
};
