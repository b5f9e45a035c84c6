/*
 * Draws a base map and its overlay maps onto one target. Draw hands the base drawer an observer
 * that knows this object, and through it DrawOverlays runs in the middle of the base map's
 * drawing. The engine owns the choice of open maps, while the drawers here are matched to its map
 * sets by pointer.
 */
#include "maprender/OvermapDrawer.h"

#include "mapdata/overmap/OverlayIds.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/NullMapDrawCallback.h"
#include "maprender/OverlayDrawObserver.h"
#include "maprender/StyleBatcher.h"

#include <algorithm>

// The engine must not be null: it is dereferenced here to get the base map set.
OvermapDrawer::OvermapDrawer(const OvermapEnginePtr& engine)
    : engine_(engine), base_(std::make_unique<MapSetDrawer>(engine->BaseMapSet())) {}

OvermapDrawer::~OvermapDrawer() = default;

bool OvermapDrawer::OpenMap(const wchar_t* path, std::uint32_t profile) {
    base_->GetRenderCache().Clear();
    const bool opened = engine_->OpenMap(path, profile);
    // The cache holds a pointer to the levels, so it is set again after the engine has changed the
    // map, even when opening failed.
    base_->GetRenderCache().SetLevels(&base_->GetMapSet().Levels());
    return opened;
}

void OvermapDrawer::CloseMap() {
    engine_->CloseMap();
    base_->GetRenderCache().Clear();
    base_->GetRenderCache().SetLevels(&base_->GetMapSet().Levels());
}

bool OvermapDrawer::Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) {
    // The observer lives only for this call. It needs a real callback to refer to, so a null one
    // is replaced by the shared do-nothing instance.
    OverlayDrawObserver observer(callback != nullptr ? *callback : NullMapDrawCallback::Instance(),
                                 *this, scale);
    return base_->Draw(target, scale, &observer);
}

void OvermapDrawer::DrawOverlays(MapDrawTarget& target, float scale, IMapDrawCallback& callback) {
    // What the base map has batched lies below the overlays.
    target.GetBatcher().Flush(target, 0);
    // Remembered because drawing an overlay map can put its own styles and names on the target,
    // and the rest of the base map still needs these.
    DrawStyleSet* styles = target.GetStyleSet();
    const NameFilePtr names = target.GetNameSource();
    const std::vector<std::uint32_t> indices = engine_->OverlayIndices();
    std::vector<std::unique_ptr<MapSetDrawer>> kept;
    for (std::uint32_t index : indices) {
        const MapSetPtr mapSet = engine_->OverlayMapSet(index);
        if (mapSet.IsEmpty())
            continue;
        auto found = std::find_if(overlays_.begin(), overlays_.end(), [&](const auto& drawer) {
            // Entries already moved to kept in this loop are null and have to be passed over.
            return drawer != nullptr && drawer->GetMapSetPtr().get() == mapSet.get();
        });
        kept.push_back(found != overlays_.end() ? std::move(*found)
                                                : std::make_unique<MapSetDrawer>(mapSet));
        kept.back()->Draw(target, scale, &callback);
    }
    // Destroys the drawers that were not moved. If A, B and C had drawers and B was removed, A and
    // C survive with their state.
    overlays_ = std::move(kept);
    target.SetStyleSet(styles);
    target.SetNameSource(names);
}

MapSetDrawer* OvermapDrawer::OverlayDrawer(std::uint32_t index) {
    const MapSetPtr mapSet = engine_->OverlayMapSet(index);
    if (mapSet.IsEmpty())
        return nullptr;
    for (const std::unique_ptr<MapSetDrawer>& drawer : overlays_)
        if (drawer->GetMapSetPtr().get() == mapSet.get())
            return drawer.get();
    overlays_.push_back(std::make_unique<MapSetDrawer>(mapSet));
    // The list keeps ownership; the pointer stays valid when the list grows, because only the
    // owning pointers move.
    return overlays_.back().get();
}

MapObjectPtr OvermapDrawer::FindNearestObject(const GeoRectF& rect, float scale,
                                              std::uint32_t highestType) {
    return engine_->FindNearestObject(rect, scale, highestType);
}

MapDatasetPtr OvermapDrawer::GetRetrievalEngine(float scale, float* resolution) {
    return engine_->GetRetrievalEngine(scale, resolution);
}

const wchar_t* OvermapDrawer::GetStyleName(float scale, bool night) {
    return engine_->GetStyleName(scale, night);
}

bool OvermapDrawer::SetNightMode(float scale, bool night) {
    return engine_->SetNightMode(scale, night);
}

std::int32_t OvermapDrawer::SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                               std::uint32_t styleId) {
    return base_->SetOverlayPolyline(points, styleId);
}

std::int32_t OvermapDrawer::DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                               std::uint32_t styleCode, std::uint32_t flag) {
    // The first id decides for the whole array, so ids of different maps must not be mixed in one
    // call. Null or empty input also takes the base path, which keeps ids[0] from being read.
    if (ids == nullptr || count == 0 || !OverlayIds::IsOverlayId(ids[0]))
        return base_->DrawOverlayObjects(ids, count, styleCode, flag);
    MapSetDrawer* overlay = OverlayDrawer(OverlayIds::IndexOf(ids[0]));
    if (overlay == nullptr)
        return 0;
    // The caller's array is const, so the tags are removed in a copy.
    std::vector<std::uint32_t> untagged(ids, ids + count);
    for (std::uint32_t& id : untagged)
        id = OverlayIds::Untag(id);
    // The overlay's shapes go onto the target of the base map's drawing in progress.
    return overlay->DrawObjectShapes(base_->CurrentTarget(), untagged.data(), count, styleCode,
                                     flag);
}
