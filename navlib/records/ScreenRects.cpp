#include "navlib/records/ScreenRects.h"

std::int32_t DivideBy100(std::int32_t value) {
    // Widened so that the extremes of the 32-bit range do not overflow on the way.
    const std::int64_t v = value;
    return static_cast<std::int32_t>(v > 0 ? (v + 50) / 100 : (v - 50) / 100);
}

GeoPoint DividePointBy100(const GeoPoint& point) {
    return GeoPoint{DivideBy100(point.x), DivideBy100(point.y)};
}

GeoRect DivideRectBy100(const GeoRect& rect) {
    return GeoRect{DivideBy100(rect.x0), DivideBy100(rect.y0), DivideBy100(rect.x1),
                   DivideBy100(rect.y1)};
}
