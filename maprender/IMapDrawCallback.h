#pragma once
// What the map drawer asks of the window while it draws one paint, each with the paint's
// draw target: whether to draw at all, which groups, object types and objects to draw, and
// the notices that a group and the drawing have ended. The map window host implements it.

#include "mapdata/dataset/MapObject.h"

#include <cstdint>

class MapDrawTarget;

class IMapDrawCallback {
public:
    virtual ~IMapDrawCallback() = default;

    // Flags: 1 stop at once, 2 call EndDraw at the end, 4 call BeginGroup per group and
    // once more at the end.
    virtual std::uint32_t BeginDraw(MapDrawTarget& target) = 0;
    // Flags: 1 skip the group, 2 call EndGroup after it, 8 ask FilterObject per object,
    // 16 ask FilterObjectType per object. The key word is in and out for the whole drawing.
    virtual std::uint32_t BeginGroup(MapDrawTarget& target, std::uint32_t group,
                                     std::uint32_t* filter) = 0;
    // Flags: 1 skip the object.
    virtual std::uint32_t FilterObjectType(MapDrawTarget& target, std::uint32_t typeCode) = 0;
    virtual std::uint32_t FilterObject(MapDrawTarget& target, const MapObjectPtr& object) = 0;
    virtual void EndGroup(MapDrawTarget& target, std::uint32_t group) = 0;
    virtual void EndDraw(MapDrawTarget& target) = 0;
};
