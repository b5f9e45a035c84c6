#pragma once
// The roads of a map level (objects of sub-code 6) whose bounds meet a rectangle, touching
// edges included, as the drawing over the finished map walks them.

#include "framework/geo/GeoRect.h"
#include "mapdata/dataset/IMapObject.h"

#include <functional>

class IRoadQuery {
public:
    virtual ~IRoadQuery() = default;
    virtual void ForEachRoad(const GeoRect& rect,
                             const std::function<void(const IMapObject&)>& visit) = 0;
};
