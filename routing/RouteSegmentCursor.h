#pragma once
// A calculated route as the street searches walk it: one segment per route element, with
// the element's shape in driving order.

#include "addressindex/IRoute.h"
#include "navlib/records/Route.h"

#include <vector>

class RouteSegmentCursor : public IRouteSegmentIterator {
public:
    // Walks its own cursor on the route, from the route's first element.
    explicit RouteSegmentCursor(const Route& route);

    bool IsValid() override;
    void Next() override;
    void GetShapePoints(std::vector<GeoPointF>& out) override;

private:
    RoutePtr cursor_;
};
