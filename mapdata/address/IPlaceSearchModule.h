#pragma once
// What the place loading needs of the street index module behind a city cursor: the open
// map's dataset, the search scope and records of the place table ("CitiesByName.fsr").
// The street index module implements it.

#include "mapdata/address/SearchScope.h"
#include "mapdata/index/RecordIterator.h"

#include <cstdint>

class MapDataset;

class IPlaceSearchModule {
public:
    virtual ~IPlaceSearchModule() = default;
    virtual MapDataset* GetPlaceDataset() = 0;
    virtual const SearchScope& GetPlaceSearchScope() = 0;
    // Record n of the place table; the end iterator when there is none.
    virtual RecordIterator PlaceTableIteratorAt(std::uint32_t n) = 0;
};
