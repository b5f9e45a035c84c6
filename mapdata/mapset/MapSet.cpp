#include "mapdata/mapset/MapSet.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/NullLock.h"
#include "mapdata/cache/GateSideGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/LevelFileReader.h"
#include "mapdata/dataset/MapContainerHolds.h"
#include "mapdata/mapset/IsoLevelNames.h"
#include "mapdata/mapset/MapSetErrors.h"
#include "onboardserver/geometry/PointMath.h"
#include "platform/files/Files.h"

#include <cwctype>
#include <new>
#include <vector>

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
    isoLevels_ = std::make_unique<IsoLevelList>(levels_->cache);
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
    isoLevels_.reset();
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
        // An iso level that does not load is left out; the open goes on without it.
        IsoLevelNames iso(reader);
        while (iso.Next())
            if (!isoLevels_->Add(iso.Path(), iso.Resolution()))
                MapSetError::Report(MapSetError::IsoLevel, ErrorSeverity::Warning);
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
    isoLevels_->Clear();
    levels_->Reset();
}

void MapSet::FireClosed() {
    Fire(closed_);
}

MapObjectPtr MapSet::FindNearestObject(const GeoRectF& rect, float scale,
                                       std::uint32_t highestType) {
    GateSideGuard side = GateSideGuard::Reader(gate_);
    MapLevelPtr first = levels_->First();
    if (!levels_->CheckOpen() || first.IsEmpty() || first->dataset.IsEmpty())
        return {};
    // Only what the style of the scale displays is found; without a style nothing is.
    const MapDrawer::StyleSetPtr styles = levels_->GetStyleSet(scale);
    if (styles.IsEmpty())
        return {};
    IMapObjectCursorPtr cursor;
    first->dataset->QueryObjectCursor(cursor, rect, 0, 0);
    if (cursor.IsEmpty())
        return {};
    const GeoPointF centre{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
    constexpr double kPointPreference = 10.0;
    double best = 0.0;
    std::uint32_t bestId = IMapObjectCursor::kNoId;
    bool taken = false, pointMet = false;
    std::vector<GeoPointF> points;
    for (bool valid = cursor->IsValid(); valid; valid = cursor->Next()) {
        const std::uint32_t type = cursor->GetTypeCode();
        if (!(styles->ScaleLimitOf(type) > scale) || type > highestType)
            continue;
        const std::int16_t count = cursor->GetPointCount();
        if (count < 1)
            continue; // an object without points has no distance
        points.resize(static_cast<std::size_t>(count));
        for (std::int16_t i = 0; i < count; ++i)
            cursor->GetPoint(points[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i));
        double d;
        if (count == 1) {
            if (!pointMet)
                best += kPointPreference;
            pointMet = true;
            const GeoPointF delta = PointDifference(points[0], centre);
            d = static_cast<double>(delta.x * delta.x + delta.y * delta.y);
        } else {
            // The nearest segment; among equal ones the later wins. When rounding leaves no
            // segment nearer than the first point, the first segment measures the object.
            std::size_t k = 0;
            double nearest = static_cast<double>(SquaredDistance(centre, points[0]));
            for (std::size_t i = 1; i < points.size(); ++i) {
                const GeoPointF p = ProjectPointOnSegment(centre, points[i - 1], points[i]);
                const double di = static_cast<double>(SquaredDistance(p, centre));
                if (di <= nearest) {
                    nearest = di;
                    k = i;
                }
            }
            if (k == 0)
                k = 1;
            const GeoPointF p = ProjectPointOnSegment(centre, points[k - 1], points[k]);
            d = static_cast<double>(SquaredDistance(p, centre));
            if (pointMet)
                d += kPointPreference;
        }
        if (!taken || d < best) {
            taken = true;
            best = d;
            bestId = cursor->GetId();
        }
    }
    MapObjectPtr result;
    if (taken)
        first->dataset->CreateMapObject(result, bestId);
    return result;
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
