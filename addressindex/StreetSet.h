#pragma once
// The module's current street set: the streets of the city last loaded from
// "ExStreet.stre" (or the candidates gathered for a rectangle), with the rectangle they
// were loaded for and the range of their ids.

#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/PrefixIndex.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/address/NameEntry.h"

#include <cstdint>
#include <vector>

struct StreetSet {
    static constexpr std::uint32_t kNoSmallestId = 0xFFFFFFFFu;

    GeoRect rectangle{0, 0, 0, 0};  // micro-degrees; all zero when empty
    std::vector<NameEntry> streets; // in file order
    std::uint32_t smallestId = kNoSmallestId;
    std::uint32_t largestId = 0;
    std::uint8_t aroundPoint = 0; // copy of the gathering request's around-point flag
    std::uint8_t poiValid = 0;    // the streets are gathered global points of interest
    std::uint16_t country = 0;    // the country of those points of interest
    PrefixIndex prefixes;         // over the streets once they are sorted
    bool sorted = false;          // the streets are in candidate order and indexed

    // Empties the list, releasing its storage, and zeroes the rectangle and the flags.
    void Clear() {
        std::vector<NameEntry>().swap(streets);
        rectangle = GeoRect{0, 0, 0, 0};
        smallestId = kNoSmallestId;
        largestId = 0;
        aroundPoint = 0;
        poiValid = 0;
        country = 0;
        prefixes.Clear();
        sorted = false;
    }
    // Sorted streets get their prefix index.
    void IndexPrefixes() { prefixes.Build(streets); }
    // The streets in candidate order with their prefix index, marked so that searches on
    // the same set need not check the order again.
    void SortAndIndex() {
        SortCandidates(streets);
        IndexPrefixes();
        sorted = true;
    }
};
