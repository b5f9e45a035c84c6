#pragma once
// A view (IMapObject) of a decoded RIDL object that belongs to a cursor: the record the
// selection stands on. It must not outlive the selection that made it.

#include "mapdata/database/RidlObject.h"
#include "mapdata/dataset/IMapObject.h"

class MapObjectRef : public IMapObject {
public:
    explicit MapObjectRef(const RidlObject* record) : record_(record) {}

    std::uint32_t GetAttributeWord() const override { return record_->entry->attributes; }
    std::uint16_t GetTypeCode() const override { return record_->entry->typeCode; }
    const GeoRect* GetBoundsRef() const override { return &record_->bounds; }
    const MapObjectEntry* GetEntryRef() const override { return record_->entry; }
    bool Intersects(const GeoRect& rect) const override { return rect.Overlaps(record_->bounds); }
    std::int16_t GetPointCount() const override { return record_->pointCount; }
    const GeoPoint* GetPointRef(std::uint32_t i) const override { return record_->points + i; }
    std::uint32_t GetId() const override { return record_->id; }

private:
    const RidlObject* record_;
};
