#pragma once
// What the map drawer asks of the window while it draws one paint, each with the paint's
// draw target: whether to draw at all, which groups and object types to draw, and the
// notices that a group and the drawing have ended. The map window host implements it.

#include <cstdint>

class MapDrawTarget;

class IMapDrawCallback {
public:
    virtual ~IMapDrawCallback() = default;

    virtual std::uint32_t BeginDraw(MapDrawTarget& target) = 0;
    virtual std::uint32_t BeginGroup(MapDrawTarget& target, std::uint32_t group,
                                     std::uint32_t* filter) = 0;
    virtual std::uint32_t FilterObjectType(MapDrawTarget& target, std::uint32_t typeCode) = 0;
    virtual void EndGroup(MapDrawTarget& target, std::uint32_t group) = 0;
    virtual void EndDraw(MapDrawTarget& target) = 0;
};
