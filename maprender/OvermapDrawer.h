#pragma once
// The map drawer over the overmap engine: the base map is drawn by a map set drawer of its
// own, and the overlay maps are drawn onto the same target when the base map's drawing
// reaches its group ending in 255, each by a map set drawer kept for its map set. Overlay
// shapes go to the map of their ids; the other operations are the engine's.

#include "mapdata/overmap/OvermapEngine.h"
#include "maprender/IMapDrawer.h"
#include "maprender/MapSetDrawer.h"

#include <cstdint>
#include <memory>
#include <vector>

class OvermapDrawer : public IMapDrawer {
public:
    explicit OvermapDrawer(const OvermapEnginePtr& engine);
    ~OvermapDrawer() override;
    OvermapDrawer(const OvermapDrawer&) = delete;
    OvermapDrawer& operator=(const OvermapDrawer&) = delete;

    OvermapEngine& GetEngine() { return *engine_; }
    // Draws every open overlay map onto the target with the callback, in the order the
    // overlays were added; the target keeps the base map's style set and names afterwards.
    void DrawOverlays(MapDrawTarget& target, float scale, IMapDrawCallback& callback);

    // IMapDrawer
    const wchar_t* GetVersion() override { return engine_->GetVersion(); }
    IErrorInfo* GetLastModuleError() override { return engine_->GetLastModuleError(); }
    bool OpenMap(const wchar_t* path, std::uint32_t profile) override;
    bool IsMapLoaded() override { return engine_->IsMapLoaded(); }
    void CloseMap() override;
    bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) override;
    MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale,
                                   std::uint32_t highestType) override;
    MapDatasetPtr GetRetrievalEngine(float scale, float* resolution) override;
    const wchar_t* GetStyleName(float scale, bool night) override;
    bool SetNightMode(float scale, bool night) override;
    std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                    std::uint32_t styleId) override;
    // Ids of an overlay (by the first id) go untagged to that overlay's map, others to the
    // base map.
    std::int32_t DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                    std::uint32_t styleCode, std::uint32_t flag) override;
    bool WasDrawAborted() override { return base_->WasDrawAborted(); }
    bool GetMapBounds(GeoRectF& bounds) override { return base_->GetMapBounds(bounds); }
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override {
        return base_->GetMapObject(id, out);
    }

private:
    // The drawer of the overlay's map set, made when first needed; null when the index
    // names no open overlay.
    MapSetDrawer* OverlayDrawer(std::uint32_t index);

    OvermapEnginePtr engine_;
    std::unique_ptr<MapSetDrawer> base_;
    // One drawer per open overlay map set; drawers of removed overlays are dropped when
    // the overlays are next drawn.
    std::vector<std::unique_ptr<MapSetDrawer>> overlays_;
};
