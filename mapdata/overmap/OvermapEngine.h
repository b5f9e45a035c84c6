#pragma once
// The map drawer over a base map and up to four overlay maps: an inner map set holds the
// base map and each overlay map (".ovm") is opened by a map set of its own on the same
// block cache. Nearest-object searches, lookups by id, object queries, area collection and
// name searches see the overlays' objects as if they belonged to the base map; an overlay
// object's id is tagged with its overlay's index (OverlayIds.h).
//
// The overlay list, the free indices and the hooked dataset are guarded by a lock of their
// own, which is never held while a map set or dataset is asked: queries take a counted
// snapshot of the list, so an overlay may be added or removed on one thread while others
// query. Name searches are kept apart from each other by the label cache's lock.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRect.h"
#include "framework/geo/GeoRectF.h"
#include "mapdata/address/NamedObjectList.h"
#include "mapdata/address/SearchScope.h"
#include "mapdata/dataset/IOverlayHook.h"
#include "mapdata/mapset/MapSet.h"
#include "mapdata/overmap/INameResultStream.h"
#include "mapdata/overmap/IViewParameters.h"
#include "mapdata/overmap/LabelMatching.h"
#include "mapdata/overmap/MergedNameResultIterator.h"
#include "mapdata/overmap/NameResultIterator.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class OvermapEngine : public IOverlayHook {
public:
    static constexpr const wchar_t* kVersion = L"5.0.2";
    static constexpr std::uint32_t kCapacity = 4;

    OvermapEngine(const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles);
    OvermapEngine(std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles);
    ~OvermapEngine() override;
    OvermapEngine(const OvermapEngine&) = delete;
    OvermapEngine& operator=(const OvermapEngine&) = delete;

    const wchar_t* GetVersion() const { return kVersion; }
    IErrorInfo* GetLastModuleError() const { return GetThreadErrorInfo(); }

    // The base map.
    bool OpenMap(const wchar_t* path, std::uint32_t profile);
    bool IsMapLoaded();
    void CloseMap();
    // An overlay's nearest object when any overlay has one (tagged), else the base map's.
    MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale, std::uint32_t highestType);
    MapDatasetPtr GetRetrievalEngine(float scale, float* resolution);
    const wchar_t* GetStyleName(float scale, bool night);
    // Every overlay first; the first that fails stops it with its report prefixed.
    bool SetNightMode(float scale, bool night);

    bool AddOverlayMap(const wchar_t* path);
    bool RemoveOverlayMap(const wchar_t* name);
    void RemoveAllOverlayMaps();
    // The parameters of the view drawn last (drawing keeps them; CloseMap lets go): their
    // label cache is cleared whenever overlays are removed.
    void SetViewParameters(const ViewParametersPtr& parameters);

    // The stored indices of the open overlays, in the order they were added.
    std::vector<std::uint32_t> OverlayIndices();

    // The hook of the base map's dataset.
    bool HasOverlayMaps() override;
    bool IsOverlayObjectId(std::uint32_t id) override;
    void CreateOverlayMapObject(MapObjectPtr& result, std::uint32_t id) override;
    void MergeObjectIterator(IMapObjectIteratorPtr& result, IMapObjectIteratorPtr base,
                             const GeoRectF* rect, std::int32_t minType,
                             std::int32_t maxType) override;
    void MergeObjectCursor(IMapObjectCursorPtr& result, IMapObjectCursorPtr base,
                           const GeoRectF* rect, std::int32_t minType,
                           std::int32_t maxType) override;
    bool CollectOverlayTypesOfArea(std::set<int>& types, std::uint32_t areaRef) override;

    // The overlay map object of an overlay id, for the street index's results; empty for
    // an id that is no overlay id or whose overlay is not open.
    void CreateOverlayObjectResult(MapObjectPtr& result, std::uint32_t id);
    // The same over the object CreateOverlayMapObject gives, wrapped once more.
    void CreateObjectResult(MapObjectPtr& result, std::uint32_t id);
    // The overlay map object a cached label names; empty when the label's overlay has been
    // removed meanwhile (even when another overlay took its index).
    void CreateLabelObject(MapObjectPtr& result, const CachedLabel& label);
    // The dataset of the open overlay of the index; empty when none is open under it.
    MapDatasetPtr OverlayDataset(std::uint32_t index);
    // The map sets the drawing draws: the base map's, and the open overlay's of the index
    // (empty when none is open under it).
    MapSetPtr BaseMapSet() const { return inner_; }
    MapSetPtr OverlayMapSet(std::uint32_t index);

    // Name searches over the overlays' labels; the matches come in three groups: names that
    // start with the text, spelling variants, names that contain it (by the scope's mode).
    void SearchNamesInRect(NameResultIteratorPtr& result, const SearchScope& scope,
                           const GeoRectF* rect, const wchar_t* name);
    void SearchNamesInArea(NameResultIteratorPtr& result, const SearchScope& scope,
                           std::uint32_t areaRef, const wchar_t* name);
    void SearchNamesAroundPoint(NameResultIteratorPtr& result, const SearchScope& scope,
                                const GeoPointF* point, std::int32_t radius, const wchar_t* name);
    // The same, merged with the caller's own results (which may be empty), for the street
    // index's searches over the base map and its overlays. Along a route, the labels lie
    // within distance metres of the route's points.
    void SearchNamesInRect(MergedNameResultIteratorPtr& result, const NameResultStreamPtr& base,
                           const SearchScope& scope, const GeoRectF* rect, const wchar_t* name);
    void SearchNamesInArea(MergedNameResultIteratorPtr& result, const NameResultStreamPtr& base,
                           const SearchScope& scope, std::uint32_t areaRef, const wchar_t* name);
    void SearchNamesAroundPoint(MergedNameResultIteratorPtr& result,
                                const NameResultStreamPtr& base, const SearchScope& scope,
                                const GeoPointF* point, std::int32_t radius, const wchar_t* name);
    void SearchNamesAlongRoute(MergedNameResultIteratorPtr& result, const NameResultStreamPtr& base,
                               const SearchScope& scope, const std::vector<GeoPointF>& routePoints,
                               std::int32_t distance, const wchar_t* name);
    // How often the label cache was built (for the tests of its reuse).
    std::uint32_t LabelCacheBuilds();

    // For the overlay map objects: the base map's dataset, the id of the first base map
    // object of a type up to 1099 in the 0.004-degree square around a point (0xFFFFFFFF
    // when none), and the base map's area reference there.
    MapDatasetPtr HookedDataset();
    std::uint32_t BaseObjectAt(const GeoPointF& point);
    std::uint32_t BaseAreaReferenceAt(const GeoPointF& point);

private:
    struct Overlay {
        std::wstring name;
        std::uint32_t index = 0;
        MapSetPtr mapSet;
        std::uint64_t serial = 0; // unique to this opening
    };

    void Construct();
    std::vector<Overlay> Snapshot();
    // The dataset of an overlay's first level; empty when it has none.
    static MapDatasetPtr DatasetOf(const Overlay& overlay);
    bool FindOverlay(std::uint32_t index, Overlay& out);
    void InvalidateLabels();
    void ClearViewLabels();
    void Search(NameResultIteratorPtr& result, const SearchScope& scope, const GeoRectF& rect,
                const wchar_t* name, std::int32_t maximumDistance, bool withDistance);
    void SearchMerged(MergedNameResultIteratorPtr& result, const NameResultStreamPtr& base,
                      const SearchScope& scope, const GeoRectF& rect, const wchar_t* name,
                      std::int32_t maximumDistance, bool withDistance,
                      const std::vector<GeoPointF>& route);
    // Builds the label cache for the area unless it holds it, and fills the iterator with
    // the labels that match.
    void Match(NameResultIterator& into, const SearchScope& scope, const GeoRectF& rect,
               const wchar_t* name, std::int32_t maximumDistance, bool withDistance,
               const std::vector<GeoPointF>& route);

    MapDrawer::IStyleSetFactory* styles_;
    MapSetPtr inner_;

    std::mutex lock_; // overlays_, free_, hooked_, profile_, viewParameters_
    std::vector<Overlay> overlays_;
    std::deque<std::uint32_t> free_;
    MapDatasetPtr hooked_;
    std::uint32_t profile_ = 0;
    ViewParametersPtr viewParameters_;
    std::uint64_t nextSerial_ = 1;

    std::mutex labelsLock_; // the label cache and its key
    bool labelsValid_ = false;
    GeoRect labelsRect_{0, 0, 0, 0};
    std::uint8_t labelsWithDistance_ = 0;
    // The route of a corridor search: its labels are not those of the corridor's rectangle.
    std::vector<GeoPointF> labelsRoute_;
    std::vector<CachedLabel> labels_;
    std::uint32_t labelBuilds_ = 0;
};

using OvermapEnginePtr = vexo::RefCntPtr<OvermapEngine, vexo::MTModel>;

// The engine on the caller's block cache; empty when it cannot be made.
void CreateOvermapEngine(OvermapEnginePtr& result, const BlockCachePtr& cache,
                         MapDrawer::IStyleSetFactory* styles);
