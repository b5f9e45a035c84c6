#pragma once
// A map object made up by a test: type code and letter, name reference, id and points.

#include "mapdata/dataset/IMapObject.h"

#include <algorithm>
#include <vector>

class TestMapObject : public IMapObject {
public:
    TestMapObject(std::uint16_t code, char letter, std::vector<GeoPoint> points,
                  std::uint32_t id = 0, std::uint32_t nameRef = MapObjectEntry::kNoName)
        : points_(std::move(points)), id_(id) {
        entry_.typeCode = code;
        entry_.typeLetter = static_cast<std::uint8_t>(letter);
        entry_.nameRef = nameRef;
        entry_.attributes = 0;
        bounds_ = {0, 0, 0, 0};
        if (!points_.empty()) {
            bounds_ = {points_[0].x, points_[0].y, points_[0].x, points_[0].y};
            for (const GeoPoint& p : points_) {
                bounds_.x0 = std::min(bounds_.x0, p.x);
                bounds_.y0 = std::min(bounds_.y0, p.y);
                bounds_.x1 = std::max(bounds_.x1, p.x);
                bounds_.y1 = std::max(bounds_.y1, p.y);
            }
        }
    }

    std::uint32_t GetAttributeWord() const override { return entry_.attributes; }
    std::uint16_t GetTypeCode() const override { return entry_.typeCode; }
    const GeoRect* GetBoundsRef() const override { return &bounds_; }
    const MapObjectEntry* GetEntryRef() const override { return &entry_; }
    bool Intersects(const GeoRect& rect) const override { return rect.Overlaps(bounds_); }
    std::int16_t GetPointCount() const override {
        return static_cast<std::int16_t>(points_.size());
    }
    const GeoPoint* GetPointRef(std::uint32_t i) const override { return &points_[i]; }
    std::uint32_t GetId() const override { return id_; }
    void SetAttributeWord(std::uint32_t word) { entry_.attributes = word; }

private:
    MapObjectEntry entry_;
    std::vector<GeoPoint> points_;
    std::uint32_t id_;
    GeoRect bounds_{};
};
