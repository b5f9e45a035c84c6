#pragma once
// Hands a calculated route to the street searches that look along a route: each iterator
// walks the route's elements from the start with a cursor of its own.

#include "addressindex/IRoute.h"
#include "navlib/records/Route.h"

class RouteSegments : public IRoute {
public:
    explicit RouteSegments(const RoutePtr& route) : route_(route) {}

    // An iterator on the first element; an iterator that is never valid without a route.
    void GetSegmentIterator(RouteSegmentIteratorPtr& out) override;

private:
    RoutePtr route_;
};
