#pragma once
// A flat projection for drawing tests whose numbers are easy to follow: a map point
// (x, y) lands on screen units (x + shift.x, y + shift.y), so a map coordinate of 100
// is one pixel. The viewport decides which pixels are in view.

#include "maprender/MapProjection.h"

#include <cstdint>
#include <limits>
#include <memory>

class FlatTestProjection : public MapProjection {
public:
    FlatTestProjection(std::int32_t width, std::int32_t height, ScreenPoint shift = {0, 0})
        : width_(width), height_(height), shift_(shift) {}

    std::unique_ptr<MapProjection> Clone() const override {
        return std::make_unique<FlatTestProjection>(*this);
    }
    std::int32_t GetType() const override { return 0; }
    ScreenPoint GeoToScreen(const GeoPoint& p) const override {
        return {p.x + shift_.x, p.y + shift_.y};
    }
    GeoPoint ScreenToGeo(const ScreenPoint& p) const override {
        return {p.x - shift_.x, p.y - shift_.y};
    }
    bool SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA, ScreenPoint& outB,
                         std::uint8_t) const override {
        outA = GeoToScreen(a);
        outB = GeoToScreen(b);
        return a.x < hiddenFromX || b.x < hiddenFromX;
    }
    std::int32_t GetTilt() const override { return tilt; }
    GeoRect GetWorldRect() const override { return {0, 0, width_ * 100, height_ * 100}; }
    void SetScale(double) override {}
    double GetScale() const override { return 1.0; }
    void SetCenter(const GeoPoint&) override {}
    GeoPoint GetCenter() const override { return {width_ * 50, height_ * 50}; }
    void SetViewport(std::int32_t width, std::int32_t height) override {
        width_ = width;
        height_ = height;
    }
    ViewportSize GetViewport() const override { return {width_, height_}; }
    void SetHeading(double) override {}
    double GetHeading() const override { return 0.0; }
    bool IsPixelInView(const PixelPoint& p) const override {
        return p.x >= 0 && p.x < width_ && p.y >= 0 && p.y < height_;
    }

    std::int32_t hiddenFromX = std::numeric_limits<std::int32_t>::max();
    std::int32_t tilt = 0;

private:
    std::int32_t width_;
    std::int32_t height_;
    ScreenPoint shift_;
};
