#pragma once
// How a route reaches the map objects behind its links: an object's attribute word and its
// shape points, and the roads of an area. The routing engine is given it over the map data.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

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
    // The map's bounding rectangle; false when the map cannot tell (no road lies near any
    // point then).
    virtual bool GetMapBounds(GeoRectF& out) {
        (void)out;
        return false;
    }
    // The id routes use for the road that the map object id names at the point: the id itself,
    // unless the map ties its objects to the links of the routing network (then the link of
    // the object's piece nearest the point).
    virtual std::uint32_t RoadAt(std::uint32_t id, const GeoPointF& point) {
        (void)point;
        return id;
    }
    // The ids routes use for the roads of the map object id, appended to out: the id itself,
    // unless the map ties its objects to the links of the routing network (then the link of
    // each piece of the object).
    virtual void GetRoadsOfObject(std::uint32_t id, std::vector<std::uint32_t>& out) {
        out.push_back(id);
    }
    // The road objects (map levels 1001 to 1100) inside the rectangle, appended to out.
    virtual void GetRoadsInRect(const GeoRectF& area, std::vector<std::uint32_t>& out) {
        (void)area;
        (void)out;
    }
};

using RouteMapAccessPtr = vexo::RefCntPtr<RouteMapAccess, vexo::MTModel>;
