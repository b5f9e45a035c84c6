#pragma once
// Where the car is along a route: positions (fixes, matched or not) are placed on the nearest
// of the next few elements' shapes, never behind the element placed last, so that a route
// that passes a place twice (a ring, a U-turn) is followed in driving order.

#include "framework/geo/GeoPointF.h"
#include "guidance/RouteStep.h"

#include <cstdint>
#include <vector>

class RouteProgress {
public:
    // Elements looked at from the one the car was last placed on.
    static constexpr std::size_t kLookAhead = 4;
    // Metres: distances to two shapes this close are equal; a car this close to the end of its
    // element has reached it.
    static constexpr double kTie = 1.0;
    static constexpr double kEnd = 2.0;

    explicit RouteProgress(const RouteSteps& route);

    // Metres from the start of the route to the position's place on it.
    std::int32_t Locate(const GeoPointF& position);
    std::size_t Element() const { return current_; }

private:
    std::vector<std::vector<GeoPointF>> lines_; // per element: its shape, or start to next start
    std::vector<std::int32_t> starts_;          // metres from the start to each element
    std::vector<std::int32_t> lengths_;
    std::size_t current_ = 0;
};
