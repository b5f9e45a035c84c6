#pragma once
// A cursor over a base map query followed by one cursor per overlay, in the order the
// overlays were added; the ids of overlay objects are tagged with their overlay's stored
// index, the one lookups by id use. An empty base counts as one that has ended.

#include "mapdata/dataset/IMapObjectCursor.h"

#include <cstdint>
#include <vector>

class MergedObjectCursor : public IMapObjectCursor {
public:
    explicit MergedObjectCursor(const IMapObjectCursorPtr& base);

    void AddOverlay(const IMapObjectCursorPtr& cursor, std::uint32_t index);
    // Positions on the first object.
    void Start();

    bool Next() override;
    std::uint32_t GetCurrentId() override { return currentId_; }
    bool IsValid() override { return currentId_ != kNoId; }
    void Advance() override;
    std::uint32_t GetId() override { return currentId_; }
    std::uint8_t GetSubType() override;
    std::uint32_t GetTypeClass() override;
    void GetBounds(GeoRectF& out) override;
    std::int16_t GetPointCount() override;
    void GetPoint(GeoPointF& out, std::uint32_t i) override;
    std::uint16_t GetTypeCode() override;
    void GetAttributes(ObjectAttributes& out) override;

private:
    struct Overlay {
        IMapObjectCursorPtr cursor;
        std::uint32_t index;
    };
    bool BaseValid();
    void TakeOverlayFrom(std::size_t from);
    // The base cursor while it is valid, else the current overlay's; null past the end.
    IMapObjectCursor* CurrentCursor();

    IMapObjectCursorPtr base_;
    std::vector<Overlay> overlays_;
    std::size_t position_ = 0;
    bool onBase_ = false;
    std::uint32_t currentId_ = kNoId;
};
