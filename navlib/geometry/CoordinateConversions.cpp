#include "navlib/geometry/CoordinateConversions.h"

#include <cmath>

namespace {

std::int32_t ToMicroDegrees(float degrees) {
    return RoundHalfAway(static_cast<double>(degrees) * 1e6);
}

std::int32_t DivideBy100(std::int32_t value) {
    const std::int64_t wide = value;
    return static_cast<std::int32_t>(wide > 0 ? (wide + 50) / 100 : (wide - 50) / 100);
}

float ToDegrees(std::int32_t microDegrees) {
    return static_cast<float>(static_cast<double>(microDegrees) * 1e-6);
}

} // namespace

std::int32_t RoundHalfAway(double value) {
    double rounded = value < 0.0 ? value - 0.5 : value + 0.5;
    // Converting a value outside the 32-bit range is undefined in C++: saturate instead.
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= 2147483648.0) {
        return INT32_MAX;
    }
    if (rounded <= -2147483649.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(rounded);
}

GeoPoint DegreesToMicroDegrees(const GeoPointF& degrees) {
    return GeoPoint{ToMicroDegrees(degrees.x), ToMicroDegrees(degrees.y)};
}

GeoRect& DegreesToMicroDegreesRect(GeoRect& out, const GeoRectF& degrees) {
    out = GeoRect{ToMicroDegrees(degrees.x0), ToMicroDegrees(degrees.y0),
                  ToMicroDegrees(degrees.x1), ToMicroDegrees(degrees.y1)};
    return out;
}

GeoRect DegreesToMicroDegreesRect(const GeoRectF& degrees) {
    GeoRect out{0, 0, 0, 0};
    return DegreesToMicroDegreesRect(out, degrees);
}

GeoPointF& MicroDegreesToDegrees(GeoPointF& out, const GeoPoint& microDegrees) {
    out = GeoPointF{ToDegrees(microDegrees.x), ToDegrees(microDegrees.y)};
    return out;
}

GeoPointF MicroDegreesToDegrees(const GeoPoint& microDegrees) {
    GeoPointF out{0.0f, 0.0f};
    return MicroDegreesToDegrees(out, microDegrees);
}

PixelPoint DividePointBy100(const ScreenPoint& point) {
    return PixelPoint{DivideBy100(point.x), DivideBy100(point.y)};
}
