#pragma once
// One element of a calculated route as the advice builder sees it: the link driven, where it
// begins (the junction, for every element but the first), its length and time, its shape when
// known, and the other roads that leave the junction where it begins.

#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <string>
#include <vector>

struct RouteStep {
    GeoPointF start{0.0f, 0.0f};
    std::uint32_t linkId = 0;
    std::int32_t length = 0;     // metres
    std::int32_t travelTime = 0; // seconds
    bool oneWay = false;
    std::vector<GeoPointF> shape; // in travel direction; empty when the map has none
    // Headings (degrees clockwise from north) of the roads the turn is allowed into and of those
    // it is not, where their shapes are known.
    std::vector<float> allowedHeadings;
    std::vector<float> forbiddenHeadings;
    // How many other roads leave the junction, with or without a known heading.
    int allowedRoads = 0;
    int forbiddenRoads = 0;
    std::wstring streetName;
};

// The steps of a route and the point where it ends.
struct RouteSteps {
    std::vector<RouteStep> steps;
    GeoPointF target{0.0f, 0.0f};
};
