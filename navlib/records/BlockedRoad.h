#pragma once
// One road the driver blocked ahead of the position: the route element's link and the part
// of the road it covers, as the routing manager blocks it and the map control marks it.

#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

struct BlockedRoad {
    std::uint32_t linkId = 0;
    std::int32_t length = 0;      // metres
    std::vector<GeoPointF> shape; // in driving direction
};
