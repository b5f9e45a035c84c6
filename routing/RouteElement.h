#pragma once
// The route search's element vectors and how it fills one element for a link.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "navlib/records/RouteElement.h"

#include <cstdint>
#include <vector>

// A route as the route search keeps it: its elements and its target point.
struct RouteElements {
    std::vector<RouteElement> elements;
    GeoPointF target{0.0f, 0.0f};
};

// The elements of one calculation, shared by the routes made from it. A new calculation
// makes a new block, so routes already handed out keep walking the route they were given.
using RouteElementsPtr = vexo::RefCntPtr<RouteElements, vexo::MTModel>;

// Fills an element for a link: length truncated to metres, travel time (length / speed) x 3.6
// truncated to seconds, no attributes or shape yet, the flag value, no crossing yet. The
// merged link id is left as it was.
void MakeRouteElement(RouteElement& element, std::uint32_t linkId, float length,
                      std::uint16_t flags, const GeoPointF& point, float speed);
