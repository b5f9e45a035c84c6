#pragma once
// The callback of a drawing that was given none: every answer 0, the notices do nothing.
// One global instance serves every such drawing.

#include "maprender/IMapDrawCallback.h"

class NullMapDrawCallback : public IMapDrawCallback {
public:
    static NullMapDrawCallback& Instance();

    std::uint32_t BeginDraw(MapDrawTarget&) override { return 0; }
    std::uint32_t BeginGroup(MapDrawTarget&, std::uint32_t, std::uint32_t*) override { return 0; }
    std::uint32_t FilterObjectType(MapDrawTarget&, std::uint32_t) override { return 0; }
    std::uint32_t FilterObject(MapDrawTarget&, const MapObjectPtr&) override { return 0; }
    void EndGroup(MapDrawTarget&, std::uint32_t) override {}
    void EndDraw(MapDrawTarget&) override {}
};
