#pragma once
// One open map behind the map drawer interface: the levels of its level file, each a
// dataset with the style set of its day or night style, behind a gate of its own.
// Opening and closing enter the writer side and are kept apart from each other by a lock
// of their own; queries enter the reader side.

#include "framework/core/ErrorInfo.h"
#include "framework/core/Event.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DatasetGate.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/mapset/IsoLevelList.h"
#include "mapdata/mapset/MapLevelList.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class MapSet {
public:
    static constexpr const wchar_t* kVersion = L"5.4.8.ruvato";

    // A map set on its own block cache of the budget, or on the caller's.
    MapSet(std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles);
    MapSet(const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles);
    virtual ~MapSet();
    MapSet(const MapSet&) = delete;
    MapSet& operator=(const MapSet&) = delete;

    const wchar_t* GetVersion() const { return kVersion; }
    IErrorInfo* GetLastModuleError() const { return GetThreadErrorInfo(); }

    // Opens the map whose main file (a ".map" or ".ovm" container, or a file of the map
    // folder) is the path, with the section of the profile (0 PDA, 1 SP, 2 WIN).
    bool OpenMap(const wchar_t* path, std::uint32_t profile);
    bool IsMapLoaded();
    void CloseMap();
    // The object of the first level nearest to the rectangle's centre among those the
    // style of the scale displays, of type codes up to the highest; a point object wins
    // over lines and areas less than 10 square degrees nearer. Empty when none qualifies.
    MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale, std::uint32_t highestType);
    // The dataset of the level chosen for the scale, its resolution stored when asked.
    MapDatasetPtr GetRetrievalEngine(float scale, float* resolution);
    // The day or night style name of the level chosen for the scale; null without a level.
    const wchar_t* GetStyleName(float scale, bool night);
    bool SetNightMode(float scale, bool night);
    // The style set of the level for the scale (for the drawing code).
    MapDrawer::StyleSetPtr GetStyleSet(float scale);

    vexo::Event<std::uint32_t>* OpenedEvent() const { return opened_; }
    vexo::Event<std::uint32_t>* ClosedEvent() const { return closed_; }
    MapLevelList& Levels() { return *levels_; }
    // The iso levels of the open map (for the drawing code).
    const IsoLevelList& IsoLevels() const { return *isoLevels_; }
    // The gate the drawing code enters on the reader side while it draws.
    DatasetGate& Gate() { return gate_; }

private:
    void Construct();
    void CloseInsideGate();
    void FireClosed();

    vexo::Event<std::uint32_t>* opened_ = nullptr;
    vexo::Event<std::uint32_t>* closed_ = nullptr;
    std::unique_ptr<MapLevelList> levels_;
    std::unique_ptr<IsoLevelList> isoLevels_;
    SfsMountPtr mount_;
    std::wstring heldContainer_;
    DatasetGate gate_;
    std::mutex writers_;
};

using MapSetPtr = vexo::RefCntPtr<MapSet, vexo::MTModel>;

void CreateMapSet(MapSetPtr& out, std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles);
void CreateMapSet(MapSetPtr& out, const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles);
