#pragma once
// One element of a calculated route: one link in travel order, where it begins, its length
// and travel time, and (once the route completes it) its attribute word and shape.

#include "framework/geo/GeoPointF.h"
#include "routing/CrossingRef.h"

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

// A route as the route search keeps it: its elements and its target point.
struct RouteElements {
    std::vector<RouteElement> elements;
    GeoPointF target{0.0f, 0.0f};
};

// Fills an element for a link: length truncated to metres, travel time (length / speed) x 3.6
// truncated to seconds, no attributes or shape yet, the flag value, no crossing yet. The
// merged link id is left as it was.
void MakeRouteElement(RouteElement& element, std::uint32_t linkId, float length,
                      std::uint16_t flags, const GeoPointF& point, float speed);
