#pragma once
// A geographic point to be placed on the routing graph, and where ResolveCrossing placed it.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/CrossingRef.h"

#include <cstdint>

struct GraphPosition {
    GeoPointF resultPoint{0.0f, 0.0f}; // the query point once resolved
    GeoPointF queryPoint{0.0f, 0.0f};
    // The crossing found; aux is the link word searched for, section the section searched.
    CrossingRef crossing{0, 0, 0xFFFFFFFF, 0};
    float searchRadius = 0.0f; // metres
    // A link id the crossing must carry (-1: any); in section 0 with a crossing-to-street
    // file, the street-index number of the entry to read.
    std::uint32_t linkWord = 0xFFFFFFFF;
    std::uint16_t section = 0;
};
