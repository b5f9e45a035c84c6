#pragma once
// The dataset interface of a map level (MapDataset): type names, area type collection,
// open and close, bounds, the block cache, the table flags and the map information.

#include "framework/geo/GeoRectF.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/database/MapInfo.h"
#include "mapdata/database/TypeCodeIterator.h"

#include <cstdint>
#include <set>
#include <string>

namespace RetrievalEngine {

class IRetrievalEngine {
public:
    virtual ~IRetrievalEngine() = default;
    virtual void EnumerateTypeNames(TypeCodeIteratorPtr& out) = 0;
    virtual void GetTypeName(std::wstring& out, std::uint16_t code) = 0;
    virtual void CollectTypesOfArea(std::set<std::uint32_t>& out, std::uint32_t areaRef) = 0;
    virtual bool Open(const wchar_t* path, std::uint32_t profile) = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual void GetBounds(GeoRectF& out) = 0;
    virtual void GetBlockCache(BlockCachePtr& out) = 0;
    virtual void GetTableFlags(std::uint32_t& out) = 0;
    virtual void GetMapInfo(MapInfo& out, const wchar_t* path) = 0;
};

} // namespace RetrievalEngine
