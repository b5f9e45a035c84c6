#pragma once
// Finds all segments of one street from one start segment: it walks from segment to
// touching segment (bounds grown by 1000 micro-degrees) while the neighbour's label holds
// the same name as one of its parts, has the start's record class byte and a road type,
// and lies where the result mode asks: anywhere (0), in an area of the start (1), in its
// postal code (2) or both (3); with a fixed area, inside that area instead.

#include "framework/geo/GeoRect.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class MapDataset;
struct RidlObject;

class StreetSegmentCollector {
public:
    static constexpr std::uint32_t kNoArea = 0xFFFFFFFFu;
    // Neighbours are looked for this far around a segment.
    static constexpr std::int32_t kGrowth = 1000; // micro-degrees
    // Types above this are no streets.
    static constexpr std::uint16_t kLastStreetType = 1091;

    // secondIds (may be null) receives every id found as well.
    StreetSegmentCollector(MapDataset* dataset, std::set<std::uint32_t>* secondIds,
                           std::uint32_t areaId);

    // The ids of the start's street, ascending. False, out untouched, for an empty name;
    // false with out cleared when the start object cannot be read or its label lacks the
    // name. A start that is no line object gives just its own id.
    bool Collect(std::uint32_t startId, const std::wstring& name, std::vector<std::uint32_t>& out,
                 std::uint32_t resultMode);

    // Whether the label holds the name as one of its parts (separated by "/", "\" and
    // "~"). A name that begins with "~" matches only a part that follows a tilde.
    bool FindLabelPart(const RidlObject& object, const std::wstring& name) const;
    static bool LabelHoldsPart(const std::wstring& label, const std::wstring& name);

private:
    struct Item {
        std::uint32_t id;
        GeoRect bounds;
    };
    void Walk(std::vector<Item>& stack, std::uint32_t resultMode);
    std::set<std::uint32_t> RelatedAreas(std::uint32_t areaRef) const;
    bool PostalCode(std::uint32_t id, std::wstring& out) const;

    MapDataset* dataset_;
    std::set<std::uint32_t>* secondIds_;
    std::set<std::uint32_t> found_;
    std::uint8_t classByte_ = 0;
    std::wstring name_;
    std::uint32_t areaId_;
};
