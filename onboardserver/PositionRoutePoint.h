#pragma once
// A route point at a position: the route search places it on the nearest crossing of the
// network. The server's callers make their start, via and target points with it.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/RoutePoint.h"

class PositionRoutePoint : public RoutePoint {
public:
    explicit PositionRoutePoint(const GeoPointF& position) : position_(position) {}

    const GeoPointF& GetPosition() const { return position_; }

private:
    GeoPointF position_;
};
