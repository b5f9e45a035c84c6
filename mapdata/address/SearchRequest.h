#pragma once
// One street search as the street index hands it to the map data: where, what name,
// which areas and postal code, around a point or along a route, and the scope.

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/address/SearchScope.h"

#include <cstdint>
#include <string>
#include <vector>

struct SearchRequest {
    // Kinds of search.
    static constexpr std::uint32_t kStreets = 0;
    static constexpr std::uint32_t kStreetNames = 1;

    SearchRequest(const GeoRect& rect, const SearchScope& searchScope, std::uint32_t searchKind)
        : rectangle(rect), kind(searchKind), scope(searchScope) {}

    GeoRect rectangle;                  // micro-degrees
    std::wstring name;                  // the typed text; empty: every name
    std::uint32_t kind = kStreets;      // only the low byte is read by the map data
    std::vector<std::uint32_t> areaIds; // area filter, ascending; empty: none
    std::wstring postalCode;            // postal-code filter; empty: none
    std::uint32_t aroundPoint = 0;      // non-zero: distances to the centre are measured
    std::int32_t radius = 0;            // maximum distance or corridor width, metres
    std::vector<GeoPointF> route;       // non-empty: the search runs along this polyline
    SearchScope scope;
};
