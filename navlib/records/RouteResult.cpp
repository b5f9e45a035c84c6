#include "navlib/records/RouteResult.h"

RouteResult::RouteResult(std::int32_t code) : code(code), length(0), travelTime(0) {}

RouteResult::RouteResult(std::int32_t code, const RoutePtr& route, std::int32_t length,
                         std::int32_t travelTime, const RoutePointPtr& startPoint,
                         const RoutePointPtr& destinationPoint)
    : code(code), route(route), length(length), travelTime(travelTime), startPoint(startPoint),
      destinationPoint(destinationPoint) {}

RouteResult& RouteResult::operator=(const RouteResult& other) {
    code = other.code;
    length = other.length;
    travelTime = other.travelTime;
    // The counted pointers' own assignment keeps a pointer that already refers to the same
    // record unchanged, and takes the new reference before it drops the old one.
    route = other.route;
    startPoint = other.startPoint;
    destinationPoint = other.destinationPoint;
    return *this;
}

RoutePtr RouteResult::getRouteGeometry() const {
    return route ? route->NewFromStart() : RoutePtr();
}
