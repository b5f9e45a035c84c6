#pragma once
// A calculated route as the street searches read it: its segments in driving order and
// the shape points of each. The routing engine's route object implements it, so that the
// street index, which lies below the routing engine, can search along a route.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoPointF.h"

#include <vector>

class IRouteSegmentIterator {
public:
    virtual ~IRouteSegmentIterator() = default;
    virtual bool IsValid() = 0;
    // Moves to the next segment of the route.
    virtual void Next() = 0;
    // Replaces out with the current segment's shape points in driving order.
    virtual void GetShapePoints(std::vector<GeoPointF>& out) = 0;
};

using RouteSegmentIteratorPtr = vexo::RefCntPtr<IRouteSegmentIterator, vexo::STModel>;

class IRoute {
public:
    virtual ~IRoute() = default;
    // A new iterator on the route's first segment.
    virtual void GetSegmentIterator(RouteSegmentIteratorPtr& out) = 0;
};

using IRoutePtr = vexo::RefCntPtr<IRoute, vexo::STModel>;
