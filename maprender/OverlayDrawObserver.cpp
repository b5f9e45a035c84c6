#include "maprender/OverlayDrawObserver.h"

#include "maprender/MapSetDrawer.h"
#include "maprender/OvermapDrawer.h"

std::uint32_t OverlayDrawObserver::BeginDraw(MapDrawTarget& target) {
    callerFlags_ = caller_.BeginDraw(target);
    return callerFlags_ | MapSetDrawer::kCallBeginGroup;
}

std::uint32_t OverlayDrawObserver::BeginGroup(MapDrawTarget& target, std::uint32_t group,
                                              std::uint32_t* filter) {
    const std::uint32_t result = caller_.BeginGroup(target, group, filter);
    if ((group & 0xFF) == kOverlayGroupCode)
        overlays_.DrawOverlays(target, scale_, caller_);
    return result;
}
