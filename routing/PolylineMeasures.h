#pragma once
// Measures along a link shape (points s0 .. sn-1): which segment a point is nearest to, the
// length left or travelled from it, cutting the shape at it, and its distance to the shape.
// Lengths are great-circle distances in metres; the nearest point of a segment is the planar
// projection in degrees. A shape of fewer than two points has no segment: its measures are 0
// and cuts leave it unchanged.

#include "framework/geo/GeoPointF.h"

#include <cstddef>
#include <vector>

// The index i (1 .. n-1) of the segment s(i-1)..s(i) whose nearest point to q is nearest to q;
// a later segment wins a tie.
std::size_t NearestSegment(const std::vector<GeoPointF>& shape, const GeoPointF& q);
// From q's nearest point to the end of the shape.
double RemainingLength(const std::vector<GeoPointF>& shape, const GeoPointF& q);
// From the start of the shape to q's nearest point.
double DistanceAlong(const std::vector<GeoPointF>& shape, const GeoPointF& q);
// Removes the points before s(i-1) and puts q in its place.
void CutStart(std::vector<GeoPointF>& shape, const GeoPointF& q);
// Puts q in the place of s(i) and removes the points after it.
void CutEnd(std::vector<GeoPointF>& shape, const GeoPointF& q);
// The smallest distance from q to a point of the shape.
double DistanceToPolyline(const std::vector<GeoPointF>& shape, const GeoPointF& q);
