#pragma once
// The area interface of a map level (MapDataset): the area index of its map database.

#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class IDatasetAreas {
public:
    virtual ~IDatasetAreas() = default;
    virtual void ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef,
                           std::int32_t level) = 0;
    virtual void GetAreaName(std::wstring& out, std::uint32_t areaRef) = 0;
    virtual void GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) = 0;
    virtual bool GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) = 0;
    virtual std::int32_t GetAreaKind(std::uint32_t areaRef) = 0;
};
