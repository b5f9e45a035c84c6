#pragma once
// A self-contained map object view: its own copy of the entry, the points and the bounds,
// so it may outlive the cursor and the call that made it (not the dataset's files, which
// it never reads).

#include "mapdata/database/RidlObject.h"
#include "mapdata/dataset/IMapObject.h"

#include <memory>

class MapObjectRecord : public IMapObject {
public:
    // Copies the record's entry and points; null when there is no memory.
    static IMapObjectPtr Create(const RidlObject& record);
    ~MapObjectRecord() override = default;

    std::uint32_t GetAttributeWord() const override { return entry_->attributes; }
    std::uint16_t GetTypeCode() const override { return entry_->typeCode; }
    const GeoRect* GetBoundsRef() const override { return &bounds_; }
    const MapObjectEntry* GetEntryRef() const override { return entry_.get(); }
    bool Intersects(const GeoRect& rect) const override { return rect.Overlaps(bounds_); }
    std::int16_t GetPointCount() const override { return pointCount_; }
    const GeoPoint* GetPointRef(std::uint32_t i) const override { return points_.get() + i; }
    std::uint32_t GetId() const override { return id_; }

private:
    MapObjectRecord() = default;

    std::unique_ptr<MapObjectEntry> entry_;
    std::int16_t pointCount_ = 0;
    std::unique_ptr<GeoPoint[]> points_;
    std::uint32_t id_ = 0xFFFFFFFF;
    GeoRect bounds_{0, 0, 0, 0};
};
