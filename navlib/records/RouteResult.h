#pragma once
// The outcome of one route calculation (one leg or a whole navigation route): a result code,
// the route, its length and travel time, and the route points of its start and destination.
// A value type: copies share the route and the points through their counts.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "navlib/records/Route.h"
#include "navlib/records/RoutePoint.h"

#include <cstdint>

using RoutePointPtr = vexo::RefCntPtr<RoutePoint, vexo::MTModel>;

class RouteResult {
public:
    // Result codes the navigation library and the views give a meaning of their own; the
    // others are the routing engine's failure codes.
    static constexpr std::int32_t kNoRoute = 1;
    static constexpr std::int32_t kCalculated = 8;

    // A result of this code alone: no route, length and time 0, no points.
    explicit RouteResult(std::int32_t code);
    RouteResult(std::int32_t code, const RoutePtr& route, std::int32_t length,
                std::int32_t travelTime, const RoutePointPtr& startPoint,
                const RoutePointPtr& destinationPoint);
    RouteResult(const RouteResult& other) = default;
    // Copies the numbers; each counted pointer is re-pointed only when it differs.
    RouteResult& operator=(const RouteResult& other);
    ~RouteResult() = default;

    // A cursor on the result's route from its start; empty when the result has no route.
    RoutePtr getRouteGeometry() const;

    std::int32_t code;
    RoutePtr route;
    std::int32_t length;     // metres
    std::int32_t travelTime; // seconds
    RoutePointPtr startPoint;
    RoutePointPtr destinationPoint;
};
