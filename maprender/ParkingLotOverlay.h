#pragma once
// The overlay of one parking id: the map objects of its parking areas, the part of each
// object that belongs to a parking area when it is not the whole object, the occupancy
// and the bounds of all the objects.

#include "framework/geo/GeoRectF.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class ParkingLotOverlay {
public:
    // Occupancy of a code: 0 gives -1 (none), c gives (c - 1) x 50 (1 free, 2 half full,
    // 3 full); larger codes give values that are not drawn.
    static std::int16_t OccupancyOfCode(std::uint32_t code);
    // The colour of an occupancy (COLORREF: green, yellow, red), false for one not drawn.
    static bool ColourOfOccupancy(std::int16_t occupancy, std::uint32_t& colour);
    // The part of a screen polyline from start to end per cent of its length; the cut
    // points are rounded to pixels, and a range beyond the line ends at its last point.
    static std::vector<POINT> CutToRange(const std::vector<POINT>& line, std::uint16_t start,
                                         std::uint16_t end);

    // Element words of the streets records: the map object id in bits 0-27, flags above.
    std::vector<std::uint32_t> elements;
    std::int16_t occupancy = -1;
    // (start, end) per cent of the objects drawn in part, by object id (bits 0-27 of the
    // element word), so that flagged elements find their range too.
    std::map<std::uint32_t, std::pair<std::uint16_t, std::uint16_t>> partialRanges;
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
};
