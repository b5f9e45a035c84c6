#pragma once
// A decoded object of a level's RIDL files: its entry, up to 500 points in micro-degrees,
// its id and the bounding rectangle of the points. A cursor hands out one record that it
// reuses and that points into the cursor's buffers; a copy owns its entry and points.

#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/database/MapObjectEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

struct RidlObject {
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    const MapObjectEntry* entry = nullptr; // null in an empty object
    std::int16_t pointCount = 0;
    const GeoPoint* points = nullptr;
    std::uint32_t id = kNoId;
    GeoRect bounds{0, 0, 0, 0};
    std::uint32_t owns = 0; // 1 when the entry and the points belong to this record

    RidlObject() = default;
    RidlObject(const RidlObject& other) { CopyFrom(other); }
    RidlObject& operator=(const RidlObject& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    RidlObject(RidlObject&&) noexcept = default;
    RidlObject& operator=(RidlObject&&) noexcept = default;

    bool IsEmpty() const { return entry == nullptr; }

private:
    void CopyFrom(const RidlObject& other) {
        ownedEntry_.reset();
        ownedPoints_.clear();
        entry = nullptr;
        if (other.entry != nullptr) {
            ownedEntry_ = std::make_unique<MapObjectEntry>(*other.entry);
            entry = ownedEntry_.get();
        }
        pointCount = other.pointCount;
        if (other.points != nullptr && other.pointCount > 0) {
            ownedPoints_.assign(other.points, other.points + other.pointCount);
        }
        points = ownedPoints_.empty() ? nullptr : ownedPoints_.data();
        id = other.id;
        bounds = other.bounds;
        owns = 1;
    }

    std::unique_ptr<MapObjectEntry> ownedEntry_;
    std::vector<GeoPoint> ownedPoints_;
};
