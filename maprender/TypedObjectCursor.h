#pragma once
// The objects of one type byte in a rectangle of a level, for overlays the map drawing
// walks at small scales: the caller raises index and calls FindNext while HasMore holds.

#include "framework/geo/GeoRect.h"
#include "mapdata/database/RidlFilePair.h"
#include "mapdata/dataset/IMapObject.h"
#include "mapdata/dataset/MapDataset.h"

#include <cstdint>

class TypedObjectCursor {
public:
    TypedObjectCursor(MapDataset& dataset, const GeoRect& rect, std::uint8_t type);

    bool HasMore() const;
    // From index on, the first object of the type whose bounds meet the rectangle (edges
    // count) becomes the current one; none when no such object is left.
    void FindNext();
    // A copy of the current object, empty when there is none.
    const IMapObjectPtr& Current() const { return current_; }

    std::uint32_t index = 0;

private:
    IMapObjectPtr current_;
    RidlObjectCursorPtr objects_;
    GeoRect rect_;
    std::uint8_t type_;
};
