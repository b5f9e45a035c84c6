#pragma once
// The interface of every projection between the map (integer micro-degrees) and the
// viewport (screen units, hundredths of a pixel, origin top left, y downwards). The view
// state owns one projection at a time; everything that draws or reads a tap converts
// through it while holding the view lock.
//
// The tilt, depth, horizon and perspective operations have defaults that describe a flat
// map, so every caller may use them whether the map is flat or tilted.

#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>
#include <memory>

struct ViewportSize {
    std::int32_t width;
    std::int32_t height;

    bool operator==(const ViewportSize&) const = default;
};

class MapProjection {
public:
    virtual ~MapProjection();

    // A new projection of the same kind with every member copied; the caller owns it.
    virtual std::unique_ptr<MapProjection> Clone() const = 0;
    // 0 for the linear projection; a perspective projection answers its inner one's code.
    virtual std::int32_t GetType() const = 0;

    virtual ScreenPoint GeoToScreen(const GeoPoint& point) const = 0;
    virtual GeoPoint ScreenToGeo(const ScreenPoint& point) const = 0;
    // Converts both ends; with clip set, a tilted projection also clips the segment where
    // it reaches behind the viewer. False when nothing of it is visible.
    virtual bool SegmentToScreen(const GeoPoint& a, const GeoPoint& b, ScreenPoint& outA,
                                 ScreenPoint& outB, std::uint8_t clip) const = 0;

    // The world rectangle given at creation, normalised.
    virtual GeoRect GetWorldRect() const = 0;
    // Metres per pixel.
    virtual void SetScale(double metresPerPixel) = 0;
    virtual double GetScale() const = 0;
    // The position shown at the middle of the viewport.
    virtual void SetCenter(const GeoPoint& center) = 0;
    virtual GeoPoint GetCenter() const = 0;
    // In pixels.
    virtual void SetViewport(std::int32_t width, std::int32_t height) = 0;
    virtual ViewportSize GetViewport() const = 0;

    // Whole degrees; answers whether the tilt was accepted. Default: refused.
    virtual bool SetTilt(std::int32_t degrees);
    // Default 0.
    virtual std::int32_t GetTilt() const;
    // Default 100.0.
    virtual float GetDepthScale() const;
    // The pixel row of a depth between 0 (bottom) and the depth scale (horizon). Default 0.
    virtual std::int32_t DepthToRow(float depth) const;

    // In the program's angle unit (degrees); a positive heading turns the map clockwise.
    virtual void SetHeading(double heading) = 0;
    virtual double GetHeading() const = 0;

    // One tilt step; answers whether the tilt changed. Default: false.
    virtual bool TiltUp();
    virtual bool TiltDown();

    // Flat screen points to tilted ones and back. Default: unchanged.
    virtual ScreenPoint FlatToPerspective(const ScreenPoint& point) const;
    virtual ScreenPoint PerspectiveToFlat(const ScreenPoint& point) const;
    // Clips a flat segment where it reaches behind the viewer and maps the rest to the
    // tilted view; false when nothing is visible. Default: copies both ends, true.
    virtual bool ClipSegment(const ScreenPoint& a, const ScreenPoint& b, ScreenPoint& outA,
                             ScreenPoint& outB) const;

    // Whether a pixel lies in the visible part of the viewport.
    virtual bool IsPixelInView(const PixelPoint& pixel) const = 0;
    // The pixel row of the horizon. Default 0.
    virtual std::int32_t GetHorizonRow() const;
};
