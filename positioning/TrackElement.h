#pragma once
// One element of a calculated route as the track writer reads it: its shape (x longitude,
// y latitude, degrees) and its length in metres.

#include "framework/geo/GeoPointF.h"

#include <cstdint>
#include <vector>

struct TrackElement {
    std::vector<GeoPointF> shape;
    std::int32_t length = 0;
};
