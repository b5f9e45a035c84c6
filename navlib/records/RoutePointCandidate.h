#pragma once
// One place where a route may start or end: a point on a map object's shape, with the
// shape's first point and the distance along the shape from it.

#include "framework/geo/GeoPointF.h"

#include <cstdint>

struct RoutePointCandidate {
    GeoPointF placedPoint{0, 0};
    GeoPointF referencePoint{0, 0}; // first shape point, or the matched segment's start
    std::uint32_t objectId = 0xFFFFFFFF;
    float distanceAlong = 0.0f;  // metres from the reference point to the placed point
    std::uint32_t viaRadius = 0; // metres; 0 = none
};
