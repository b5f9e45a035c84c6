#pragma once
// The map object that stands for a place of the street index: the place's own object id,
// else the object of types 1 to 19 in the place's rectangle that lies in the place's area.
// Targets hold their city by this id; the city searches find places by name or code.

#include "mapdata/address/PlaceRecord.h"

#include <cstdint>

class IDatasetObjects;

namespace navlib_detail {

constexpr std::uint32_t kNoPlaceObject = 0xFFFFFFFFu;

// kNoPlaceObject when the place has neither an object id nor an object in its area.
std::uint32_t PlaceObjectId(const PlaceRecord& place, IDatasetObjects* objects);

} // namespace navlib_detail
