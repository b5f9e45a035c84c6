#pragma once
// The positions a car reports while it drives a route: one every few metres along each element
// (its shape, or a straight line to the next element), pushed alternately to either side of the
// road as a receiver's fixes are, with the true distance driven at each.

#include "guidance/RouteStep.h"

#include <cstdint>
#include <vector>

struct ReplayFix {
    GeoPointF position;
    std::int32_t driven; // metres along the route
};

std::vector<ReplayFix> ReplayDrive(const RouteSteps& route, std::int32_t every,
                                   float sideways = 0.00002f);
