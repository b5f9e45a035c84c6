#pragma once
// A cursor over the map objects of a query; it is itself a view of its current object.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/dataset/ObjectAttributes.h"

#include <cstdint>

class IMapObjectCursor {
public:
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    virtual ~IMapObjectCursor() = default;
    // Advances, then answers IsValid.
    virtual bool Next() = 0;
    virtual std::uint32_t GetCurrentId() = 0;
    virtual bool IsValid() = 0;
    virtual void Advance() = 0;
    // 0xFFFFFFFF when the cursor is not on an object.
    virtual std::uint32_t GetId() = 0;
    virtual std::uint8_t GetSubType() = 0;
    virtual std::uint32_t GetTypeClass() = 0;
    virtual void GetBounds(GeoRectF& out) = 0;
    virtual std::int16_t GetPointCount() = 0;
    virtual void GetPoint(GeoPointF& out, std::uint32_t i) = 0;
    virtual std::uint16_t GetTypeCode() = 0;
    virtual void GetAttributes(ObjectAttributes& out) = 0;
};

using IMapObjectCursorPtr = vexo::RefCntPtr<IMapObjectCursor, vexo::MTModel>;
