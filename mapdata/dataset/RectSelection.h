#pragma once
// The objects of a RIDL object cursor whose bounds meet a rectangle (touching edges
// count), one at a time; the current one is shown through a MapObjectRef view. A value
// type: copies share the cursor. The view points into the cursor's current record and
// must not outlive the selection. Positioning takes the map-data lock.

#include "framework/geo/GeoRect.h"
#include "mapdata/database/MapObjectEntry.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "mapdata/dataset/IMapObject.h"

#include <cstdint>

class RectSelection {
public:
    RectSelection() = default;
    // Positions on the first matching object when the cursor holds any.
    RectSelection(const RidlObjectCursorPtr& cursor, const GeoRect& rect);

    // The cursor exists, holds objects and the index is below their count.
    bool IsValid() const;
    // From the current index, the first object whose bounds meet the rectangle.
    void Position();
    // Raises the index and positions again.
    void Advance();

    const IMapObjectPtr& Current() const { return current_; }
    const RidlObject* CurrentRecord() const { return IsValid() ? record_ : nullptr; }
    // The current object's entry; the empty entry once the selection has ended.
    const MapObjectEntry& CurrentEntry() const;
    std::uint32_t Index() const { return index_; }
    const RidlObjectCursorPtr& Cursor() const { return cursor_; }
    const GeoRect& Rect() const { return rect_; }

private:
    IMapObjectPtr current_;
    MapObjectEntry emptyEntry_;
    RidlObjectCursorPtr cursor_;
    GeoRect rect_{0, 0, 0, 0};
    const RidlObject* record_ = nullptr;
    std::uint32_t index_ = 0;
};
