#pragma once
// Plane geometry on float degree points, without any correction for the earth's shape: the
// map matcher, the map set and the label and house-number placement use it on short
// distances. All arithmetic is single precision.

#include "framework/geo/GeoPointF.h"

// (a.x - b.x)^2 + (a.y - b.y)^2, without the square root.
float SquaredDistance(const GeoPointF& a, const GeoPointF& b);

// (a.x - b.x, a.y - b.y).
GeoPointF PointDifference(const GeoPointF& a, const GeoPointF& b);

// The point of the segment a-b nearest to p: a + t (b - a) with t = ((p - a).(b - a)) / |b - a|^2
// clamped to 0..1; a for a segment of zero length. Written to out, which may be one of the
// inputs, and returned.
GeoPointF& ProjectPointOnSegment(const GeoPointF& p, GeoPointF& out, const GeoPointF& a,
                                 const GeoPointF& b);

// The same nearest point, returned by value.
GeoPointF ProjectPointOnSegment(const GeoPointF& p, const GeoPointF& a, const GeoPointF& b);
