#pragma once
// The objects of a RIDL object cursor whose type code lies in [minType, maxType) and
// whose bounds meet the request rectangle (touching edges count), one at a time, shown
// through a MapObjectRef view. Positioning takes the map-data lock.

#include "framework/geo/GeoRect.h"
#include "mapdata/database/MapObjectEntry.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "mapdata/dataset/IMapObject.h"

#include <cstdint>

class TypeRangeSelection {
public:
    struct Request {
        GeoRect rect;
        std::int32_t minType;
        std::int32_t maxType;
    };

    TypeRangeSelection() = default;
    // Positions on the first match.
    TypeRangeSelection(const RidlObjectCursorPtr& cursor, const Request& request);

    bool IsValid() const;
    void Position();
    void Advance();

    const IMapObjectPtr& Current() const { return current_; }
    const RidlObject* CurrentRecord() const { return IsValid() ? record_ : nullptr; }
    const MapObjectEntry& CurrentEntry() const { return entry_; }
    std::uint32_t Index() const { return index_; }

private:
    IMapObjectPtr current_;
    MapObjectEntry entry_;
    RidlObjectCursorPtr cursor_;
    Request request_{{0, 0, 0, 0}, 0, 0};
    const RidlObject* record_ = nullptr;
    std::uint32_t index_ = 0;
};
