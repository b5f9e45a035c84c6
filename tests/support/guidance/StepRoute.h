#pragma once
// Route steps drawn as a walk over a small grid of points, for advice tests that need no map:
// each leg names the point it drives to, and what else leaves the junction where it begins.

#include "guidance/RouteStep.h"

#include <string>
#include <vector>

struct StepLeg {
    float lon;
    float lat;
    std::int32_t length; // metres
    std::wstring street;
    std::vector<float> allowedHeadings; // other roads at the junction where the leg begins
    bool oneWay = false;
    std::uint32_t linkId = 0; // 0: a fresh id for each leg
};

// Steps from the start point through the legs' end points; every junction with headings gets
// as many roads as it has headings. Travel times are the lengths at 10 m/s.
RouteSteps MakeStepRoute(float startLon, float startLat, const std::vector<StepLeg>& legs);
