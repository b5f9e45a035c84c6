#pragma once
// The map drawer as the map window host sees it: the open map that draws the objects of the
// visible area onto a paint's draw target. The map set's drawing implements it.

#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "maprender/IOverlayWindow.h"

#include <cstdint>
#include <vector>

class IMapDrawCallback;
class MapDrawTarget;

class IMapDrawer {
public:
    virtual ~IMapDrawer() = default;

    virtual bool IsMapLoaded() = 0;
    // Draws the map at the scale; false when the drawing did not finish.
    virtual bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback& callback) = 0;
    // After a false Draw: true when input stopped it (drawing again later can succeed),
    // false when it cannot succeed at this view (no map, no level or no dataset for the
    // scale), so that asking again would only fail again.
    virtual bool WasDrawAborted() = 0;
    // The bounds of the open map in degrees; false without a map.
    virtual bool GetMapBounds(GeoRectF& bounds) = 0;
    virtual bool SetNightMode(float scale, bool night) = 0;
    // Micro-degrees; drawn onto the target of the drawing in progress.
    virtual std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                            std::uint32_t styleId) = 0;
    virtual std::int32_t DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                            std::uint32_t styleCode, std::uint32_t flag) = 0;
    virtual bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) = 0;
};
