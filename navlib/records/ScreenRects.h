#pragma once
// Screen coordinates kept in hundredths of a pixel, and the conversion of a rectangle's
// corners through a map projection.

#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"

#include <cstdint>

// v / 100 rounded half away from zero: 150 gives 2, -150 gives -2, 149 gives 1.
std::int32_t DivideBy100(std::int32_t value);

// Each coordinate divided by 100, rounded half away from zero.
GeoPoint DividePointBy100(const GeoPoint& point);
GeoRect DivideRectBy100(const GeoRect& rect);

// The rectangle of the projection's geographic-to-screen conversion of (x0, y0) and of
// (x1, y1), in hundredths of a pixel. Any projection with GeoToScreen (GeoPoint) answering
// a point with x and y serves.
template <class Projection>
GeoRect ConvertRectCorners(const Projection& projection, const GeoRect& rect) {
    const auto a = projection.GeoToScreen(GeoPoint{rect.x0, rect.y0});
    const auto b = projection.GeoToScreen(GeoPoint{rect.x1, rect.y1});
    return GeoRect{static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y),
                   static_cast<std::int32_t>(b.x), static_cast<std::int32_t>(b.y)};
}
