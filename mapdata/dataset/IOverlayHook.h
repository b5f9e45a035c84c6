#pragma once
// What a dataset asks of the engine that lays overlay maps over it (the overmap engine
// installs itself as the hook of the base map's datasets): whether overlays are open,
// the objects of overlay ids, and queries merged with the overlays' objects.

#include "framework/geo/GeoRectF.h"
#include "mapdata/dataset/IMapObjectCursor.h"
#include "mapdata/dataset/IMapObjectIterator.h"
#include "mapdata/dataset/MapObject.h"

#include <cstdint>
#include <set>

class IOverlayHook {
public:
    virtual ~IOverlayHook() = default;
    virtual bool HasOverlayMaps() = 0;
    virtual bool IsOverlayObjectId(std::uint32_t id) = 0;
    virtual void CreateOverlayMapObject(MapObjectPtr& result, std::uint32_t id) = 0;
    virtual void MergeObjectIterator(IMapObjectIteratorPtr& result, IMapObjectIteratorPtr base,
                                     const GeoRectF* rect, std::int32_t minType,
                                     std::int32_t maxType) = 0;
    virtual void MergeObjectCursor(IMapObjectCursorPtr& result, IMapObjectCursorPtr base,
                                   const GeoRectF* rect, std::int32_t minType,
                                   std::int32_t maxType) = 0;
    virtual bool CollectOverlayTypesOfArea(std::set<int>& types, std::uint32_t areaRef) = 0;
};
