#pragma once
// The flat projection: equirectangular about the centre. One pixel spans the scale in
// micro-degrees of latitude, the longitude axis is stretched by 1 / cos of the centre's
// latitude, and a heading turns the result about the viewport centre. Conversions use
// 64-bit integer arithmetic with divisors derived once per change of scale, centre or
// viewport, and single-precision rotation with the cosine and sine kept per heading.

#include "maprender/MapProjection.h"

#include <cstdint>

class LinearProjection : public MapProjection {
public:
    // Micro-degrees of latitude per metre: 1,000,000 over 111,143 metres per degree.
    static constexpr double kMicroDegreesPerMetre = 8.997417741108302;
    static constexpr double kMetresPerMicroDegree = 0.111143;

    // The world rectangle in any corner order; it is stored normalised. Screen units per
    // pixel are 100 and the type code 0.
    explicit LinearProjection(const GeoRect& world);

    std::unique_ptr<MapProjection> Clone() const override;
    std::int32_t GetType() const override { return type_; }

    ScreenPoint GeoToScreen(const GeoPoint& point) const override;
    GeoPoint ScreenToGeo(const ScreenPoint& point) const override;
    // Both ends through GeoToScreen; the clip flag is ignored and the answer is true.
    bool SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA, ScreenPoint& outB,
                         std::uint8_t clip) const override;

    GeoRect GetWorldRect() const override { return world_; }
    // A scale whose conversion is not above 0 is ignored (the old one stays).
    void SetScale(double metresPerPixel) override;
    double GetScale() const override;
    void SetCenter(const GeoPoint& center) override;
    GeoPoint GetCenter() const override { return center_; }
    void SetViewport(std::int32_t width, std::int32_t height) override;
    ViewportSize GetViewport() const override { return ViewportSize{width_, height_}; }

    void SetHeading(double heading) override;
    double GetHeading() const override { return heading_; }

    // 0 <= x < width and 0 <= y < height.
    bool IsPixelInView(const PixelPoint& pixel) const override;

    // The derived divisors, micro-degrees x 256 per pixel; 1 until scale, centre and
    // viewport have all been set.
    std::int64_t GetXDivisor() const { return xDivisor_; }
    std::int64_t GetYDivisor() const { return yDivisor_; }

private:
    void RecomputeDivisors();
    ScreenPoint RotateForward(std::int64_t x, std::int64_t y) const;
    void RotateBackward(const ScreenPoint& point, std::int64_t& x, std::int64_t& y) const;

    double heading_ = 0.0;
    double internalScale_ = 0.0; // micro-degrees of latitude per pixel
    GeoPoint center_{0, 0};
    GeoRect world_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool centerSet_ = false;
    bool viewportSet_ = false;
    bool scaleSet_ = false;
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    std::int64_t xDivisor_ = 1;
    std::int64_t yDivisor_ = 1;
    std::int64_t unitsPerPixel_ = 100;
    std::int32_t type_ = 0;
};
