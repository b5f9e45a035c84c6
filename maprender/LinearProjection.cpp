#include "maprender/LinearProjection.h"

#include "maprender/AngleUnit.h"
#include "maprender/detail/SaturatingMath.h"

#include <algorithm>
#include <cmath>

using maprender_detail::SaturateToInt32;
using maprender_detail::TruncateToInt32;
using maprender_detail::TruncateToInt64;

namespace {

// Divisors are kept within 2^53, where doubles still hold every integer; beyond it the
// scale says nothing a pixel could show.
constexpr std::int64_t kDivisorLimit = std::int64_t{1} << 53;

std::int64_t Divisor(double value) {
    const std::int64_t divisor = TruncateToInt64(value, kDivisorLimit);
    return divisor == 0 ? 1 : divisor;
}

} // namespace

LinearProjection::LinearProjection(const GeoRect& world)
    : world_{std::min(world.x0, world.x1), std::min(world.y0, world.y1),
             std::max(world.x0, world.x1), std::max(world.y0, world.y1)} {}

std::unique_ptr<MapProjection> LinearProjection::Clone() const {
    return std::make_unique<LinearProjection>(*this);
}

void LinearProjection::SetScale(double metresPerPixel) {
    scaleSet_ = true;
    const double internal = metresPerPixel * kMicroDegreesPerMetre;
    if (internal > 0.0) {
        internalScale_ = internal;
        RecomputeDivisors();
    }
}

double LinearProjection::GetScale() const {
    return internalScale_ * kMetresPerMicroDegree;
}

void LinearProjection::SetCenter(const GeoPoint& center) {
    centerSet_ = true;
    center_ = center;
    RecomputeDivisors();
}

void LinearProjection::SetViewport(std::int32_t width, std::int32_t height) {
    viewportSet_ = true;
    width_ = width;
    height_ = height;
    RecomputeDivisors();
}

void LinearProjection::SetHeading(double heading) {
    heading_ = heading;
    const double radians = AngleToRadians(heading);
    cos_ = static_cast<float>(std::cos(radians));
    sin_ = static_cast<float>(std::sin(radians));
}

// The divisors are worked in 64 bits: near the poles at large scales the x divisor no
// longer fits 32 bits (100,000 m/px above about 83 degrees), and a wrapped divisor would
// mirror or scramble the map.
void LinearProjection::RecomputeDivisors() {
    if (!centerSet_ || !viewportSet_ || !scaleSet_) {
        return;
    }
    yDivisor_ = Divisor(internalScale_ * 256.0);
    const double latitude = AngleToRadians(static_cast<double>(center_.y) * 0.000001);
    xDivisor_ = Divisor(internalScale_ / std::cos(latitude) * 256.0);
}

ScreenPoint LinearProjection::GeoToScreen(const GeoPoint& point) const {
    const std::int64_t dx = std::int64_t{point.x} - center_.x;
    const std::int64_t dy = std::int64_t{point.y} - center_.y;
    const std::int64_t x = dx * 256 * unitsPerPixel_ / xDivisor_ + ((width_ * unitsPerPixel_) >> 1);
    const std::int64_t y =
        ((height_ * unitsPerPixel_) >> 1) - dy * 256 * unitsPerPixel_ / yDivisor_;
    return RotateForward(x, y);
}

GeoPoint LinearProjection::ScreenToGeo(const ScreenPoint& point) const {
    std::int64_t x = 0;
    std::int64_t y = 0;
    RotateBackward(point, x, y);
    // The products can pass 64 bits for large divisors: they are formed in 128 bits.
    const __int128 offsetX =
        static_cast<__int128>(x - ((width_ * unitsPerPixel_) >> 1)) * xDivisor_ / unitsPerPixel_;
    const __int128 offsetY =
        static_cast<__int128>(((height_ * unitsPerPixel_) >> 1) - y) * yDivisor_ / unitsPerPixel_;
    auto narrow = [](__int128 v) {
        const __int128 limit = std::int64_t{1} << 40;
        return static_cast<std::int64_t>(std::clamp(v, -limit, limit));
    };
    return GeoPoint{SaturateToInt32(center_.x + (narrow(offsetX) >> 8)),
                    SaturateToInt32(center_.y + (narrow(offsetY) >> 8))};
}

bool LinearProjection::SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA,
                                       ScreenPoint& outB, std::uint8_t) const {
    outA = GeoToScreen(a);
    outB = GeoToScreen(b);
    return true;
}

bool LinearProjection::IsPixelInView(const PixelPoint& pixel) const {
    return pixel.x >= 0 && pixel.x < width_ && pixel.y >= 0 && pixel.y < height_;
}

// Rotation about the viewport centre in single precision; each rotated offset is truncated
// toward zero before the centre is added back.
ScreenPoint LinearProjection::RotateForward(std::int64_t x, std::int64_t y) const {
    const std::int32_t x32 = SaturateToInt32(x);
    const std::int32_t y32 = SaturateToInt32(y);
    if (heading_ == 0.0) {
        return ScreenPoint{x32, y32};
    }
    const std::int64_t cx = SaturateToInt32(std::int64_t{width_} * 100 / 2);
    const std::int64_t cy = SaturateToInt32(std::int64_t{height_} * 100 / 2);
    const float dx = static_cast<float>(x32 - cx);
    const float dy = static_cast<float>(y32 - cy);
    const float rx = dx * cos_ - dy * sin_;
    const float ry = dx * sin_ + dy * cos_;
    return ScreenPoint{SaturateToInt32(cx + TruncateToInt32(rx)),
                       SaturateToInt32(cy + TruncateToInt32(ry))};
}

void LinearProjection::RotateBackward(const ScreenPoint& point, std::int64_t& x,
                                      std::int64_t& y) const {
    if (heading_ == 0.0) {
        x = point.x;
        y = point.y;
        return;
    }
    const std::int64_t cx = SaturateToInt32(std::int64_t{width_} * 100 / 2);
    const std::int64_t cy = SaturateToInt32(std::int64_t{height_} * 100 / 2);
    const float dx = static_cast<float>(point.x - cx);
    const float dy = static_cast<float>(point.y - cy);
    const float rx = dx * cos_ + dy * sin_;
    const float ry = dy * cos_ - dx * sin_;
    x = cx + TruncateToInt32(rx);
    y = cy + TruncateToInt32(ry);
}
