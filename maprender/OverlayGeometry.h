#pragma once
// Rectangle operations that the overlays and the map drawing share: overlap of rectangles
// in degrees, the screen bounds of a rectangle in degrees, inflation of a screen rectangle
// and invalidation of an area in degrees with a margin.

#include "framework/geo/GeoRectF.h"
#include "platform/gdi/Gdi.h"

class IOverlayWindow;

namespace OverlayGeometry {

// False when b lies wholly before or after a on either axis; touching edges do not
// overlap, equal starts always do. Float comparisons.
bool Intersects(const GeoRectF& a, const GeoRectF& b);

// Smallest and largest x and y of the four corners in client pixels.
RECT ScreenBoundsOfGeoRect(IOverlayWindow& window, const GeoRectF& r);

void InflateScreenRect(RECT& rect, SIZE size);

// Invalidates the screen bounds of r grown by the margin; nothing for the all-zero
// rectangle.
void InvalidateGeoArea(const GeoRectF& r, IOverlayWindow& window, SIZE margin);

} // namespace OverlayGeometry
