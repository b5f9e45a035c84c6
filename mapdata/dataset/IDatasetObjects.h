#pragma once
// The object interface of a map level (MapDataset): queries by rectangle and type range,
// and objects by id.

#include "framework/geo/GeoRectF.h"
#include "mapdata/dataset/IMapObjectCursor.h"
#include "mapdata/dataset/IMapObjectIterator.h"
#include "mapdata/dataset/MapObject.h"

#include <cstdint>

class IDatasetObjects {
public:
    virtual ~IDatasetObjects() = default;
    // The objects whose bounds meet the rectangle (touching edges count); with
    // minType < maxType only those whose type code lies in [minType, maxType).
    virtual void QueryObjectCursor(IMapObjectCursorPtr& out, const GeoRectF& rect,
                                   std::int32_t minType, std::int32_t maxType) = 0;
    virtual void QueryObjects(IMapObjectIteratorPtr& out, const GeoRectF& rect,
                              std::int32_t minType, std::int32_t maxType) = 0;
    virtual void CreateMapObject(MapObjectPtr& out, std::uint32_t id) = 0;
};
