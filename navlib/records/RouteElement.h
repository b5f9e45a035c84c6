#pragma once
// One element of a calculated route: one link in travel order, where it begins, its length
// and travel time, and (once the route completes it) its attribute word and shape. An empty
// element has every field zero except the crossing, which is none.

#include "framework/geo/GeoPointF.h"
#include "navlib/records/CrossingRef.h"

#include <cstdint>
#include <vector>

struct RouteElement {
    GeoPointF startPoint{0.0f, 0.0f};
    std::uint32_t linkId = 0;     // the link's map object id; 0 none
    std::int32_t length = 0;      // metres
    std::int32_t travelTime = 0;  // seconds
    std::uint32_t attributes = 0; // 0 until the route completes the element
    std::vector<GeoPointF> shape; // from the start point in travel direction, once completed
    std::uint8_t flags[2] = {0, 0};
    CrossingRef crossing{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0xFFFF};
    std::uint32_t mergedLinkId = 0;
};
