#pragma once
// One level of an open map: its RIDL files, its name file and the map database beside
// it, with the level's bounds. The module through which the rest of the system asks for
// map objects, by rectangle, by id and by area. Version "5.2.11", module id 11.
//
// Public operations enter the dataset's gate (queries the reader side, open and close the
// writer side) and do their work under the process-wide map-data lock; the direct
// operations below take only the lock.
//
// Each dataset decodes its RIDL files with their own coordinate sign mode. The process-wide
// value that the street index and the navigation library read (GetCoordinateSignMode) is
// published by base-map datasets only: an overlay map's datasets are marked SetOverlay.
// The containers a dataset mounted are the ones its close lets go; containers other
// datasets hold stay mounted.

#include "framework/core/Event.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "framework/geo/GeoRect.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DatasetGate.h"
#include "mapdata/database/MapDatabase.h"
#include "mapdata/database/MapInfo.h"
#include "mapdata/database/MapObjectEntry.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/database/NameFile.h"
#include "mapdata/database/RidlFilePair.h"
#include "mapdata/dataset/DatasetLink.h"
#include "mapdata/dataset/IDatasetAreas.h"
#include "mapdata/dataset/IDatasetObjects.h"
#include "mapdata/dataset/IOverlayHook.h"
#include "mapdata/dataset/IRetrievalEngine.h"
#include "mapdata/dataset/IVersionedModule.h"
#include "mapdata/dataset/RectSelection.h"
#include "mapdata/dataset/SignpostEntry.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MapDataset : public RetrievalEngine::IRetrievalEngine,
                   public IDatasetAreas,
                   public IDatasetObjects,
                   public IVersionedModule {
public:
    static constexpr const wchar_t* kVersion = L"5.2.11";
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    static constexpr std::uint32_t kNoArea = 0xFFFFFFFE;
    // Postal codes hold up to 16 characters; their buffers have room for the terminator.
    static constexpr std::size_t kPostalCodeLength = 16;
    using PostalCodeBuffer = wchar_t[kPostalCodeLength + 1];
    using EntryPoint = std::pair<std::uint32_t, std::uint32_t>;

    explicit MapDataset(const BlockCachePtr& cache);
    ~MapDataset() override;
    MapDataset(const MapDataset&) = delete;
    MapDataset& operator=(const MapDataset&) = delete;

    // Dataset interface.
    void EnumerateTypeNames(TypeCodeIteratorPtr& out) override;
    void GetTypeName(std::wstring& out, std::uint16_t code) override;
    void CollectTypesOfArea(std::set<std::uint32_t>& out, std::uint32_t areaRef) override;
    // Opens level 0 of the level file beside the path for the profile; a path naming a
    // ".map" container mounts it first. A failed open leaves the dataset as it was, or
    // closed when the new level was already being opened, with nothing of it held.
    bool Open(const wchar_t* path, std::uint32_t profile) override;
    bool IsOpen() override;
    void Close() override;
    void GetBounds(GeoRectF& out) override;
    void GetBlockCache(BlockCachePtr& out) override;
    void GetTableFlags(std::uint32_t& out) override;
    void GetMapInfo(MapInfo& out, const wchar_t* path) override;

    // Area interface.
    void ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef,
                   std::int32_t level) override;
    void GetAreaName(std::wstring& out, std::uint32_t areaRef) override;
    void GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) override;
    bool GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) override;
    std::int32_t GetAreaKind(std::uint32_t areaRef) override;

    // Object interface.
    void QueryObjectCursor(IMapObjectCursorPtr& out, const GeoRectF& rect, std::int32_t minType,
                           std::int32_t maxType) override;
    void QueryObjects(IMapObjectIteratorPtr& out, const GeoRectF& rect, std::int32_t minType,
                      std::int32_t maxType) override;
    void CreateMapObject(MapObjectPtr& out, std::uint32_t id) override;

    // Versioned module interface.
    const wchar_t* GetVersion() const override { return kVersion; }
    IErrorInfo* GetLastModuleError() const override;

    // Fired (outside the gate) after a successful Open and after Close; the argument
    // carries nothing.
    vexo::Event<std::uint32_t>* OpenedEvent() const { return opened_; }
    vexo::Event<std::uint32_t>* ClosedEvent() const { return closed_; }

    // Direct operations, each under the map-data lock.
    bool OpenLevel(const wchar_t* levelFile, std::uint32_t ridCache, std::uint32_t datCache);
    void CloseLevel();
    bool HasDatabase();
    // The open map's format version (MapInfo::kCurrentFormatVersion while none is open).
    int GetFormatVersion();
    // The level's name file (open while the level's database is).
    NameFilePtr GetNameFile();
    // The map database of the level; null while no database is open.
    MapDatabase* GetMapDatabase();
    std::uint32_t GetAreaReference(std::uint32_t id);
    std::uint32_t GetAreaReferenceOf(std::uint32_t id, const MapObjectEntry& entry);
    bool GetPostalCode(std::uint32_t id, PostalCodeBuffer& out);
    bool GetPostalCodeOf(std::uint32_t id, std::uint32_t attributeWord, PostalCodeBuffer& out);
    std::int32_t GetAreaCount();
    MapObjectEntry GetObjectEntry(std::uint32_t id);
    IMapObjectPtr GetMapObject(std::uint32_t id);
    RectSelection SelectRect(const GeoRect& rect);
    // The id of the first object whose bounds meet the rectangle and whose type code is at
    // most the highest; kNone when there is none or the dataset is closed. Gated and locked
    // (the engine that lays overlays over the dataset asks it from other threads).
    std::uint32_t FindFirstObject(const GeoRect& rect, std::uint16_t highestType);
    bool GetObjectAttributes(std::uint32_t id, ObjectAttributes& out);
    bool GetSignposts(std::uint32_t id, std::list<SignpostEntry>& out);
    void GetDescription(DescriptionTextPtr& out, std::uint32_t id);
    bool GetHouseNumberInfo(std::uint32_t id, HouseNumberInfo& out);
    bool GetEntryPoints(std::uint32_t id, std::list<EntryPoint>& out);
    std::uint16_t GetCountryCode(std::uint32_t id);
    std::uint16_t GetAreaNumber(std::uint32_t id);
    void CreateAdasRecord(AdasRecordPtr& out, std::uint32_t id);
    // The object's full name by its name reference (parts joined with "\").
    bool GetObjectName(std::uint32_t nameRef, std::wstring& out);
    // The object's names {name, language} in all languages, the primary name first.
    bool GetNameList(std::uint32_t nameRef,
                     std::vector<std::pair<std::wstring, std::uint16_t>>& out);
    bool GetNameTokens(std::uint32_t nameRef, std::list<NameToken>& out, bool alternatives,
                       bool onlyMarked);
    // The decoded RIDL object of an id (an empty object on failure).
    RidlObject ReadObject(std::uint32_t id);

    // The hook is set and read on any thread (the engine installs it at its open while
    // other threads may query), so it is kept atomically.
    void SetOverlayHook(IOverlayHook* hook) { hook_.store(hook); }
    IOverlayHook* GetOverlayHook() const { return hook_.load(); }
    // Marks the dataset as one of an overlay map: it never publishes its sign mode.
    void SetOverlay(bool overlay) { overlay_ = overlay; }
    bool IsOverlay() const { return overlay_; }
    // The sign mode of the open level's RIDL files.
    std::uint32_t GetSignMode();
    const std::wstring& GetBasePath() const { return basePath_; }
    const DatasetLinkPtr& Link() const { return link_; }

private:
    bool OpenLevelFiles(const wchar_t* levelFile, std::uint32_t ridCache, std::uint32_t datCache);
    void CloseFiles();
    // Mounts a container through the process-wide map mount and records it as held by
    // this dataset; ReleaseMounts lets go of every container recorded so.
    bool MountContainer(const std::wstring& path);
    void ReleaseMounts();
    void NewGeneration();
    void AreaBoundsLocked(GeoRectF& out, std::uint32_t areaRef);
    bool AreaChainLocked(std::uint32_t areaRef, std::vector<std::uint32_t>& out);

    vexo::Event<std::uint32_t>* opened_ = nullptr;
    vexo::Event<std::uint32_t>* closed_ = nullptr;
    DatasetGate gate_;
    SfsMountPtr mount_;
    BlockCachePtr cache_;
    NameFilePtr names_;
    MapDatabase* database_ = nullptr;
    std::uint32_t tableFlags_ = 0;
    MapInfo mapInfo_;
    std::atomic<IOverlayHook*> hook_{nullptr};
    std::wstring basePath_;
    GeoRect bounds_{0, 0, 0, 0};
    bool hasDatabase_ = false;
    RidlFilePair ridl_;

    bool overlay_ = false;
    std::vector<std::wstring> mounted_; // containers this dataset holds
    DatasetLinkPtr link_;
};

// A new dataset on the cache, counted with interlocked counts; empty when out of memory.
void CreateDatasets(vexo::RefCntPtr<MapDataset, vexo::MTModel>& out, const BlockCachePtr& cache);

using MapDatasetPtr = vexo::RefCntPtr<MapDataset, vexo::MTModel>;
// The dataset object as the onboard server and the navigation library name it.
using IDatasets = MapDataset;
