#include "mapdata/mapset/MapSet.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/NullLock.h"
#include "mapdata/cache/GateSideGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/LevelFileReader.h"
#include "mapdata/dataset/MapContainerHolds.h"
#include "mapdata/mapset/MapSetErrors.h"
#include "platform/files/Files.h"

#include <cwctype>
#include <new>

namespace {

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return i == a.size() && b[i] == L'\0';
}

bool EndsWithNoCase(const std::wstring& text, const wchar_t* tail) {
    const std::wstring end(tail);
    return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), tail);
}

bool IsContainerFile(const std::wstring& path) {
    if (!EndsWithNoCase(path, L".map") && !EndsWithNoCase(path, L".ovm"))
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Fire(vexo::Event<std::uint32_t>* event) {
    if (event == nullptr)
        return;
    NullLock none;
    const std::uint32_t nothing = 0;
    event->fire(&nothing, none);
}

} // namespace

MapSet::MapSet(std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles) {
    BlockCachePtr cache;
    CreateBlockCache(cache, budgetKB);
    levels_ = std::make_unique<MapLevelList>(cache, styles);
    Construct();
}

MapSet::MapSet(const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles)
    : levels_(std::make_unique<MapLevelList>(cache, styles)) {
    Construct();
}

void MapSet::Construct() {
    vexo::Event<std::uint32_t>::create(opened_);
    vexo::Event<std::uint32_t>::create(closed_);
    if (levels_->cache.IsEmpty())
        MapSetError::Report(MapSetError::NoCache, ErrorSeverity::Error);
    else
        MapSetError::Report(MapSetError::None, ErrorSeverity::Note);
}

MapSet::~MapSet() {
    CloseMap();
    if (!heldContainer_.empty()) {
        CriticalSectionGuard lock(GetMapDataLock());
        MapContainerHolds::Release(heldContainer_);
    }
    levels_.reset();
    mount_.release();
    vexo::Event<std::uint32_t>::destroy(closed_);
    vexo::Event<std::uint32_t>::destroy(opened_);
}

bool MapSet::OpenMap(const wchar_t* path, std::uint32_t profile) {
    if (path == nullptr) {
        MapSetError::Report(MapSetError::NoLevels, ErrorSeverity::Error);
        return false;
    }
    std::lock_guard<std::mutex> writer(writers_);
    bool opened = false;
    {
        GateSideGuard side = GateSideGuard::Writer(gate_);
        if (levels_->Count() > 1 && EqualNoCase(levels_->mapName, path))
            return true;
        CloseInsideGate();
        FireClosed();
        levels_->mapName = path;
        mount_ = GetMapSfsMount();
        const std::wstring map(path);
        if (IsContainerFile(map) && !EqualNoCase(heldContainer_, path)) {
            CriticalSectionGuard lock(GetMapDataLock());
            if (!MapContainerHolds::Acquire(map))
                return false;
            if (!heldContainer_.empty())
                MapContainerHolds::Release(heldContainer_);
            heldContainer_ = map;
        }
        LevelFileReader reader(map, profile, mount_);
        bool any = false;
        bool more = reader.ReadNext();
        if (!reader.LevelFilePath().empty())
            levels_->mapName = reader.LevelFilePath();
        for (; more; more = reader.ReadNext()) {
            any = true;
            if (!levels_->AddLevel(reader.LevelFile(), reader.DayStyle(),
                                   static_cast<float>(reader.Resolution()), reader.NightStyle(),
                                   reader.RidCacheSize(), reader.DatCacheSize())) {
                levels_->Reset();
                return false;
            }
        }
        if (!any) {
            MapSetError::Report(MapSetError::NoLevels, ErrorSeverity::Error);
            return false;
        }
        opened = true;
        Fire(opened_);
        MapSetError::Report(MapSetError::None, ErrorSeverity::Note);
    }
    return opened;
}

bool MapSet::IsMapLoaded() {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    MapLevelPtr first = levels_->First();
    return !first.IsEmpty() && !first->dataset.IsEmpty() && first->dataset->IsOpen();
}

void MapSet::CloseMap() {
    std::lock_guard<std::mutex> writer(writers_);
    {
        GateSideGuard side = GateSideGuard::Writer(gate_);
        CloseInsideGate();
    }
    FireClosed();
}

void MapSet::CloseInsideGate() {
    levels_->Reset();
}

void MapSet::FireClosed() {
    Fire(closed_);
}

MapDatasetPtr MapSet::GetRetrievalEngine(float scale, float* resolution) {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    if (!levels_->CheckOpen())
        return {};
    MapLevelPtr level = levels_->SelectLevelForScale(scale);
    if (resolution != nullptr)
        *resolution = level->resolution;
    return level->dataset;
}

const wchar_t* MapSet::GetStyleName(float scale, bool night) {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    if (!levels_->CheckOpen())
        return nullptr;
    MapLevelPtr level = levels_->SelectLevelForScale(scale);
    // The level lives in the list until the next open or close.
    return night ? level->nightStyle.c_str() : level->dayStyle.c_str();
}

bool MapSet::SetNightMode(float scale, bool night) {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    if (!levels_->CheckOpen())
        return false;
    MapLevelPtr level = levels_->SelectLevelForScale(scale);
    levels_->night = night ? 1 : 0;
    return levels_->LoadStyle(*level, night);
}

MapDrawer::StyleSetPtr MapSet::GetStyleSet(float scale) {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    return levels_->GetStyleSet(scale);
}

void CreateMapSet(MapSetPtr& out, std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles) {
    out = MapSetPtr(new (std::nothrow) MapSet(budgetKB, styles));
}

void CreateMapSet(MapSetPtr& out, const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles) {
    out = MapSetPtr(new (std::nothrow) MapSet(cache, styles));
}
