#pragma once
// The named parts of the map objects near a place or along a route, as the name searches
// of the street index and of the overlay maps gather them (CollectNamedObjects), with the
// rectangle they were gathered for.

#include "framework/geo/GeoRect.h"
#include "mapdata/address/NameEntry.h"

#include <cstdint>
#include <vector>

struct NamedObjectList {
    GeoRect rectangle{0, 0, 0, 0}; // the request's rectangle after a collection
    std::vector<NameEntry> names;
    std::uint32_t lowestObjectId = 0xFFFFFFFF;
    std::uint32_t highestObjectId = 0;
    std::uint8_t withDistance = 0;
    std::uint8_t fromIndex = 0;    // 1: filled from an index table's records
    std::uint16_t countryCode = 0; // the country filter of an index collection
};
