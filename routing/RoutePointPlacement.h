#pragma once
// Where a route begins and ends on a road: a point is snapped onto the road's shape, and a
// point that would fall on an end of the shape moves to the middle of the end segment, so
// that a route never starts or ends exactly at a crossing.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/RoutePointCandidate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The point of the shape nearest to p (flat distance; the first nearest wins), moved to the
// middle of the first or last segment when it is the shape's first or last point. A shape of
// one point gives that point; an empty shape gives p.
GeoPointF SnapToShape(const GeoPointF& p, const std::vector<GeoPointF>& shape);

// The candidate for p on the shape of the object: the snapped point, the shape's first point
// and the distance along the shape to the snapped point.
RoutePointCandidate PlaceOnShape(const GeoPointF& p, const std::vector<GeoPointF>& shape,
                                 std::uint32_t objectId);

// The shape point a point made from a whole object starts from: the middle one (n / 2).
std::size_t MiddleShapePoint(std::size_t pointCount);

// Turns a matched segment's shape so that it runs in travel direction: reversed when a point
// equal to the segment's end comes before any point equal to its start. True when reversed.
bool OrientAlongSegment(std::vector<GeoPointF>& shape, const GeoPointF& segmentStart,
                        const GeoPointF& segmentEnd);
