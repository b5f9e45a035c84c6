#pragma once
// How a route reaches the map objects behind its links: an object's attribute word and its
// shape points. The routing engine provides it over the map data it was given.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

class RouteMapAccess {
public:
    virtual ~RouteMapAccess() = default;

    // The object's attribute word; false when the map holds no such object.
    virtual bool GetAttributeWord(std::uint32_t objectId, std::uint32_t& out) = 0;
    // The object's shape points, replacing those in out; false when the map holds no such
    // object or the object has no points.
    virtual bool GetShapePoints(std::uint32_t objectId, std::vector<GeoPointF>& out) = 0;
};

using RouteMapAccessPtr = vexo::RefCntPtr<RouteMapAccess, vexo::MTModel>;
