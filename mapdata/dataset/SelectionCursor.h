#pragma once
// The cursors of a query: a selection that is itself a view of its current object; the
// object operations ask the selection's current view.

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/IMapObjectCursor.h"
#include "mapdata/dataset/RectSelection.h"
#include "mapdata/dataset/TypeRangeSelection.h"
#include "navlib/geometry/CoordinateConversions.h"

template <class Selection> class SelectionCursor : public IMapObjectCursor {
public:
    explicit SelectionCursor(const Selection& selection) : selection_(selection) {}

    bool Next() override {
        Advance();
        return IsValid();
    }
    std::uint32_t GetCurrentId() override { return GetId(); }
    bool IsValid() override { return selection_.IsValid(); }
    void Advance() override { selection_.Advance(); }
    std::uint32_t GetId() override { return View() != nullptr ? View()->GetId() : kNoId; }
    std::uint8_t GetSubType() override {
        return View() != nullptr ? View()->GetEntryRef()->subType : 0;
    }
    std::uint32_t GetTypeClass() override {
        return View() != nullptr ? View()->GetEntryRef()->GetTypeClass() : 0;
    }
    void GetBounds(GeoRectF& out) override {
        out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
        if (View() != nullptr) {
            const GeoRect& b = *View()->GetBoundsRef();
            out = GeoRectF{MicroDegreesToDegrees(GeoPoint{b.x0, b.y0}).x,
                           MicroDegreesToDegrees(GeoPoint{b.x0, b.y0}).y,
                           MicroDegreesToDegrees(GeoPoint{b.x1, b.y1}).x,
                           MicroDegreesToDegrees(GeoPoint{b.x1, b.y1}).y};
        }
    }
    std::int16_t GetPointCount() override {
        return View() != nullptr ? View()->GetPointCount() : 0;
    }
    void GetPoint(GeoPointF& out, std::uint32_t i) override {
        out = GeoPointF{0.0f, 0.0f};
        if (View() != nullptr && i < static_cast<std::uint32_t>(View()->GetPointCount())) {
            out = MicroDegreesToDegrees(*View()->GetPointRef(i));
        }
    }
    std::uint16_t GetTypeCode() override { return View() != nullptr ? View()->GetTypeCode() : 0; }
    void GetAttributes(ObjectAttributes& out) override {
        CriticalSectionGuard lock(GetMapDataLock());
        out = View() != nullptr ? DecodeObjectAttributes(View()->GetAttributeWord()) : 0;
    }

private:
    IMapObject* View() const { return selection_.IsValid() ? selection_.Current().get() : nullptr; }

    Selection selection_;
};

using RectCursor = SelectionCursor<RectSelection>;
using TypeRangeCursor = SelectionCursor<TypeRangeSelection>;
