#pragma once
// The light view of one map object that selections hand out for their current object:
// its entry, bounds, points and id. A view of a selection points into the selection's
// cursor and must not outlive it; a MapObjectRecord owns its copy.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/database/MapObjectEntry.h"

#include <cstdint>

class IMapObject {
public:
    virtual ~IMapObject() = default;
    virtual std::uint32_t GetAttributeWord() const = 0;
    virtual std::uint16_t GetTypeCode() const = 0;
    virtual const GeoRect* GetBoundsRef() const = 0;
    virtual const MapObjectEntry* GetEntryRef() const = 0;
    // Strict overlap of the rectangle with the bounds: touching edges do not count.
    virtual bool Intersects(const GeoRect& rect) const = 0;
    virtual std::int16_t GetPointCount() const = 0;
    // Point i, not checked against the count.
    virtual const GeoPoint* GetPointRef(std::uint32_t i) const = 0;
    virtual std::uint32_t GetId() const = 0;
};

using IMapObjectPtr = vexo::RefCntPtr<IMapObject, vexo::MTModel>;
