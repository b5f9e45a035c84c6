#pragma once
// The geographic bounds of what a pixel rectangle of the viewport shows.

#include "framework/geo/GeoRect.h"
#include "maprender/MapProjection.h"
#include "platform/gdi/Gdi.h"

// Corners, edge midpoints and the centre are sampled (steps of half the width and half the
// height, truncated, at least 1), so the bounds stay right for rotated and tilted views. A
// rectangle with left > right (or top > bottom) counts only its top-left corner.
GeoRect ScreenRectToGeoBounds(const MapProjection& projection, const RECT& rect);
