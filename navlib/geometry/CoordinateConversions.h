#pragma once
// Conversions between float degrees and integer micro-degrees (degrees times 1,000,000)
// that the map side of the system shares. Degrees are widened to double before scaling.

#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "framework/geo/GeoRectF.h"
#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>

// Adds 0.5 (or -0.5 for a negative value) and truncates toward zero: rounds half away from
// zero. Values beyond the 32-bit range saturate; a value that is not a number gives 0.
std::int32_t RoundHalfAway(double value);

// Each coordinate times 1e6, rounded half away from zero.
GeoPoint DegreesToMicroDegrees(const GeoPointF& degrees);

// x0, y0, x1 and y1 times 1e6, each rounded half away from zero; written to out and returned.
GeoRect& DegreesToMicroDegreesRect(GeoRect& out, const GeoRectF& degrees);
GeoRect DegreesToMicroDegreesRect(const GeoRectF& degrees);

// Each coordinate widened to double, times 1e-6 and narrowed to float; written to out and
// returned.
GeoPointF& MicroDegreesToDegrees(GeoPointF& out, const GeoPoint& microDegrees);
GeoPointF MicroDegreesToDegrees(const GeoPoint& microDegrees);

// Screen units to pixels: each coordinate divided by 100, rounded half away from zero
// ((v + 50) / 100 for v > 0, (v - 50) / 100 otherwise, truncating), so 150 gives 2,
// -150 gives -2 and 149 gives 1. Worked in 64 bits, so values near the 32-bit limits do
// not overflow.
PixelPoint DividePointBy100(const ScreenPoint& point);
