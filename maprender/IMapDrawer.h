#pragma once
// The map drawer: the open map that the rest of the system opens, asks for the dataset of
// a scale, draws onto a paint's draw target, searches for the object nearest to a point
// and switches between day and night styles. The map set's drawer and the overmap engine's
// drawer implement it; the map window host draws through it.

#include "framework/core/ErrorInfo.h"
#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/dataset/MapObject.h"
#include "maprender/IOverlayWindow.h"

#include <cstdint>
#include <vector>

class IMapDrawCallback;
class MapDrawTarget;

class IMapDrawer {
public:
    virtual ~IMapDrawer() = default;

    virtual const wchar_t* GetVersion() = 0;
    virtual IErrorInfo* GetLastModuleError() = 0;
    // The map's main file (a ".map" or ".ovm" container, or a file of the map folder) and
    // the section of its level file (0 PDA, 1 SP, 2 WIN).
    virtual bool OpenMap(const wchar_t* path, std::uint32_t profile) = 0;
    virtual bool IsMapLoaded() = 0;
    virtual void CloseMap() = 0;
    // Draws the map at the scale; null callback: nothing is asked. False when the drawing
    // did not finish.
    virtual bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) = 0;
    // The displayed object nearest to the rectangle's centre (degrees), of type codes up to
    // the highest; empty when none qualifies.
    virtual MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale,
                                           std::uint32_t highestType) = 0;
    // The dataset of the level chosen for the scale, its resolution stored when asked.
    virtual MapDatasetPtr GetRetrievalEngine(float scale, float* resolution) = 0;
    // The day or night style name of the level chosen for the scale; null without a level.
    virtual const wchar_t* GetStyleName(float scale, bool night) = 0;
    virtual bool SetNightMode(float scale, bool night) = 0;
    // Micro-degrees; drawn onto the target of the drawing in progress, 0 outside a drawing.
    virtual std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                            std::uint32_t styleId) = 0;
    // The shapes of the listed objects drawn onto the target of the drawing in progress;
    // non-zero when any was drawn.
    virtual std::int32_t DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                            std::uint32_t styleCode, std::uint32_t flag) = 0;

    // After a false Draw: true when input stopped it (drawing again later can succeed),
    // false when it cannot succeed at this view (no map, no level or no dataset for the
    // scale), so that asking again would only fail again.
    virtual bool WasDrawAborted() = 0;
    // The bounds of the open map in degrees; false without a map.
    virtual bool GetMapBounds(GeoRectF& bounds) = 0;
    virtual bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) = 0;
};
