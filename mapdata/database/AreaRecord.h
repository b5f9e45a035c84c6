#pragma once
// One record of an area tree, checked against its own length and its page. The record
// keeps its page loaded through its reader; the name and sub-area fields point into it.

#include "framework/geo/GeoRectF.h"
#include "mapdata/cache/DataFileReader.h"

#include <cstdint>

struct AreaRecord {
    DataFileReader reader;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::int32_t kind = -1;
    std::uint32_t parent = 0;
    // N records only: the E record the area belongs to, 0 when none.
    std::uint32_t eLink = 0;
    std::uint32_t objectId = 0;
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    // The narrow name without its terminator; a name whose terminator is missing ends
    // with the record, which then has no sub-areas.
    const char* name = nullptr;
    std::uint32_t nameLength = 0;
    const std::uint8_t* subAreas = nullptr;
    std::uint32_t subAreaCount = 0;

    std::uint32_t SubArea(std::uint32_t i) const;
};
