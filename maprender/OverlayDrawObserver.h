#pragma once
// The callback the overmap drawer hands to the base map's drawing: it passes every call on
// to the caller's callback, asks for a BeginGroup per group, and at each group whose word
// ends in 255 (the closing call after the last group among them) has the overlay maps
// drawn onto the same target with the caller's callback.

#include "maprender/IMapDrawCallback.h"

#include <cstdint>

class OvermapDrawer;

class OverlayDrawObserver : public IMapDrawCallback {
public:
    // The low byte of the group word at which the overlays are drawn.
    static constexpr std::uint32_t kOverlayGroupCode = 255;

    OverlayDrawObserver(IMapDrawCallback& caller, OvermapDrawer& overlays, float scale)
        : caller_(caller), overlays_(overlays), scale_(scale) {}

    std::uint32_t BeginDraw(MapDrawTarget& target) override;
    std::uint32_t BeginGroup(MapDrawTarget& target, std::uint32_t group,
                             std::uint32_t* filter) override;
    std::uint32_t FilterObjectType(MapDrawTarget& target, std::uint32_t typeCode) override {
        return caller_.FilterObjectType(target, typeCode);
    }
    std::uint32_t FilterObject(MapDrawTarget& target, const MapObjectPtr& object) override {
        return caller_.FilterObject(target, object);
    }
    void EndGroup(MapDrawTarget& target, std::uint32_t group) override {
        caller_.EndGroup(target, group);
    }
    void EndDraw(MapDrawTarget& target) override { caller_.EndDraw(target); }

    // What the caller's BeginDraw answered.
    std::uint32_t CallerFlags() const { return callerFlags_; }

private:
    IMapDrawCallback& caller_;
    OvermapDrawer& overlays_;
    float scale_;
    std::uint32_t callerFlags_ = 0;
};
