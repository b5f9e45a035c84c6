#pragma once
// The map drawer over one map set: it draws the objects of the visible area group by group
// from the render cache onto a paint's draw target, in two passes per group (the second
// for the lines whose style has a second line), asks the paint's callback which groups and
// objects to draw, and gives up when the user taps or presses a zoom, arrow or Escape key
// meanwhile. The map set's other operations are forwarded to it.
//
// While Draw runs, callbacks may draw overlay lines and object shapes onto the same target
// (SetOverlayPolyline, DrawOverlayObjects); outside a drawing these draw nothing.

#include "mapdata/mapset/MapSet.h"
#include "maprender/IMapDrawCallback.h"
#include "maprender/IMapDrawer.h"
#include "maprender/RenderCache.h"

#include <cstdint>
#include <vector>

class DrawStyleSet;
class MapViewParameters;
class IMapObject;

class MapSetDrawer : public IMapDrawer {
public:
    // The view rectangle grows by this on every side, so that objects just outside are drawn.
    static constexpr SIZE kViewMargin{8, 8};
    // Rows between the horizon and the top of the rectangle whose objects are drawn.
    static constexpr std::int32_t kHorizonMargin = 20;
    // The group word of the closing BeginGroup after the last group.
    static constexpr std::uint32_t kClosingGroup = 0x000300FF;
    // Input is looked for on every this many objects drawn.
    static constexpr std::uint32_t kInputCheckInterval = 10;
    // Below this scale a flat view of a map with attributes shows the one-way arrows.
    static constexpr float kArrowScale = 4.0f;
    // Style keys up to this are style codes themselves.
    static constexpr std::uint32_t kLargestDirectStyleKey = 66;

    // BeginDraw flags.
    static constexpr std::uint32_t kStopDrawing = 1;
    static constexpr std::uint32_t kCallEndDraw = 2;
    static constexpr std::uint32_t kCallBeginGroup = 4;
    // BeginGroup flags.
    static constexpr std::uint32_t kSkipGroup = 1;
    static constexpr std::uint32_t kCallEndGroup = 2;
    static constexpr std::uint32_t kFilterObjects = 8;
    static constexpr std::uint32_t kFilterObjectTypes = 16;
    // FilterObjectType and FilterObject flags.
    static constexpr std::uint32_t kSkipObject = 1;

    // A drawer over the map set, which may already hold an open map.
    explicit MapSetDrawer(const MapSetPtr& mapSet);
    ~MapSetDrawer() override;
    MapSetDrawer(const MapSetDrawer&) = delete;
    MapSetDrawer& operator=(const MapSetDrawer&) = delete;

    MapSet& GetMapSet() { return *mapSet_; }
    const MapSetPtr& GetMapSetPtr() const { return mapSet_; }
    RenderCache& GetRenderCache() { return renderCache_; }
    // The target of the drawing in progress, null outside a drawing.
    MapDrawTarget* CurrentTarget() const { return currentTarget_; }
    // The shapes of this map's listed objects drawn onto the target (null: nothing drawn);
    // non-zero when any was drawn.
    std::int32_t DrawObjectShapes(MapDrawTarget* target, const std::uint32_t* ids,
                                  std::uint32_t count, std::uint32_t styleCode, std::uint32_t flag);

    // Draws one object by its type letter with the target's style set; 1 when the object
    // wants the second pass, else 0.
    static std::uint32_t DrawObjectByType(const IMapObject& object, MapDrawTarget& target,
                                          std::uint32_t pass, std::uint32_t styleCode);
    // The group word of a group whose first object has the entry: its type class (0 below
    // type code 1000, 1 below 2000, 2 above) in the high half, its sub-code in the low.
    static std::uint32_t GroupWord(const MapObjectEntry& entry);

    // IMapDrawer
    const wchar_t* GetVersion() override { return mapSet_->GetVersion(); }
    IErrorInfo* GetLastModuleError() override { return mapSet_->GetLastModuleError(); }
    bool OpenMap(const wchar_t* path, std::uint32_t profile) override;
    bool IsMapLoaded() override { return mapSet_->IsMapLoaded(); }
    void CloseMap() override;
    bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) override;
    MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale,
                                   std::uint32_t highestType) override;
    MapDatasetPtr GetRetrievalEngine(float scale, float* resolution) override;
    const wchar_t* GetStyleName(float scale, bool night) override;
    bool SetNightMode(float scale, bool night) override;
    std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                    std::uint32_t styleId) override;
    std::int32_t DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                    std::uint32_t styleCode, std::uint32_t flag) override;
    bool WasDrawAborted() override { return aborted_; }
    bool GetMapBounds(GeoRectF& bounds) override;
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override;

private:
    // The drawing between the gate's entry and exit; false also when input stopped it.
    bool DrawInsideGate(MapDrawTarget& target, float scale, IMapDrawCallback& callback);
    // Counts one object drawn; true when input waits and the drawing is to stop.
    bool StopForInput(const MapViewParameters& parameters);
    std::uint32_t ObjectStyleCode(MapDataset& dataset, const DrawStyleSet& styles,
                                  const IMapObject& object, std::uint32_t styleKey, float scale,
                                  const MapViewParameters& parameters);
    MapDatasetPtr FirstDataset();

    MapSetPtr mapSet_;
    RenderCache renderCache_;
    MapDrawTarget* currentTarget_ = nullptr;
    std::uint32_t objectCounter_ = 0;
    bool aborted_ = false;
};
