#include "mapdata/overmap/OvermapEngine.h"

#include "framework/geo/GeoMath.h"
#include "mapdata/address/NamedObjects.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/overmap/MergedObjectCursor.h"
#include "mapdata/overmap/MergedObjectIterator.h"
#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OverlayMapObject.h"
#include "mapdata/overmap/OvermapErrors.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cwctype>
#include <new>

namespace {

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == L'\0' || std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return b[i] == L'\0';
}

// Base map objects under a point: the 0.004-degree square around it, type codes up to 1099.
constexpr float kBaseSquareHalf = 0.002f;
constexpr std::uint16_t kHighestAreaType = 1099;

} // namespace

OvermapEngine::OvermapEngine(const BlockCachePtr& cache, MapDrawer::IStyleSetFactory* styles)
    : styles_(styles) {
    CreateMapSet(inner_, cache, styles);
    Construct();
}

OvermapEngine::OvermapEngine(std::uint32_t budgetKB, MapDrawer::IStyleSetFactory* styles)
    : styles_(styles) {
    CreateMapSet(inner_, budgetKB, styles);
    Construct();
}

void OvermapEngine::Construct() {
    for (std::uint32_t i = kCapacity; i > 0; --i)
        free_.push_back(i - 1);
}

OvermapEngine::~OvermapEngine() {
    MapDatasetPtr hooked;
    std::vector<Overlay> overlays;
    {
        std::lock_guard<std::mutex> guard(lock_);
        hooked = hooked_;
        hooked_.release();
        overlays.swap(overlays_);
    }
    // The base map's dataset may outlive the engine (a caller may hold it): it must not
    // call into a destroyed engine.
    if (!hooked.IsEmpty() && hooked->GetOverlayHook() == this)
        hooked->SetOverlayHook(nullptr);
    overlays.clear();
    inner_.release();
}

// ---------------------------------------------------------------------------------------
// Base map

bool OvermapEngine::OpenMap(const wchar_t* path, std::uint32_t profile) {
    InvalidateLabels();
    {
        std::lock_guard<std::mutex> guard(lock_);
        profile_ = profile;
    }
    if (inner_.IsEmpty() || !inner_->OpenMap(path, profile)) {
        std::lock_guard<std::mutex> guard(lock_);
        hooked_.release();
        return false;
    }
    MapDatasetPtr dataset = inner_->GetRetrievalEngine(0.0f, nullptr);
    if (!dataset.IsEmpty())
        dataset->SetOverlayHook(this);
    std::lock_guard<std::mutex> guard(lock_);
    hooked_ = dataset;
    return true;
}

bool OvermapEngine::IsMapLoaded() {
    return !inner_.IsEmpty() && inner_->IsMapLoaded();
}

void OvermapEngine::CloseMap() {
    ViewParametersPtr dropped; // released outside the lock
    {
        std::lock_guard<std::mutex> guard(lock_);
        hooked_.release();
        dropped = viewParameters_;
        viewParameters_ = ViewParametersPtr();
    }
    if (!inner_.IsEmpty())
        inner_->CloseMap();
}

MapObjectPtr OvermapEngine::FindNearestObject(const GeoRectF& rect, float scale,
                                              std::uint32_t highestType) {
    for (const Overlay& o : Snapshot()) {
        MapObjectPtr found = o.mapSet->FindNearestObject(rect, scale, highestType);
        if (!found.IsEmpty())
            return MapObjectPtr(new (std::nothrow)
                                    OverlayMapObject(found, this, o.index, o.mapSet));
    }
    return inner_.IsEmpty() ? MapObjectPtr() : inner_->FindNearestObject(rect, scale, highestType);
}

MapDatasetPtr OvermapEngine::GetRetrievalEngine(float scale, float* resolution) {
    return inner_.IsEmpty() ? MapDatasetPtr() : inner_->GetRetrievalEngine(scale, resolution);
}

const wchar_t* OvermapEngine::GetStyleName(float scale, bool night) {
    return inner_.IsEmpty() ? nullptr : inner_->GetStyleName(scale, night);
}

bool OvermapEngine::SetNightMode(float scale, bool night) {
    for (const Overlay& o : Snapshot()) {
        if (!o.mapSet->SetNightMode(scale, night)) {
            OvermapError::PrefixWithOverlay(o.index);
            return false;
        }
    }
    return !inner_.IsEmpty() && inner_->SetNightMode(scale, night);
}

// ---------------------------------------------------------------------------------------
// Overlays

bool OvermapEngine::AddOverlayMap(const wchar_t* path) {
    InvalidateLabels();
    if (path == nullptr)
        path = L"";
    BlockCachePtr cache;
    if (MapDatasetPtr base = GetRetrievalEngine(0.0f, nullptr); !base.IsEmpty())
        base->GetBlockCache(cache);
    if (cache.IsEmpty())
        cache = inner_.IsEmpty() ? BlockCachePtr() : inner_->Levels().cache;
    std::uint32_t index = 0;
    std::uint32_t profile = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (free_.empty()) {
            OvermapError::Report(OvermapError::NoFreeIndex, ErrorSeverity::Error);
            return false;
        }
        for (const Overlay& o : overlays_) {
            if (EqualNoCase(o.name, path)) {
                OvermapError::Report(OvermapError::AlreadyOpen, ErrorSeverity::Warning);
                return false;
            }
        }
        // The index is kept aside while the map opens, so that an add on another thread
        // cannot take it; it goes back to the back of the queue when the open fails.
        index = free_.back();
        free_.pop_back();
        profile = profile_;
    }
    MapSetPtr mapSet;
    CreateMapSet(mapSet, cache, styles_);
    if (!mapSet.IsEmpty() && !mapSet->OpenMap(path, profile))
        mapSet.release();
    std::lock_guard<std::mutex> guard(lock_);
    if (mapSet.IsEmpty()) {
        free_.push_back(index);
        OvermapError::PrefixWithOverlay(index);
        return false;
    }
    for (const Overlay& o : overlays_) {
        // The same map was added on another thread while this one opened.
        if (EqualNoCase(o.name, path)) {
            free_.push_back(index);
            OvermapError::Report(OvermapError::AlreadyOpen, ErrorSeverity::Warning);
            return false;
        }
    }
    overlays_.push_back(Overlay{path, index, mapSet, nextSerial_++});
    OvermapError::Report(OvermapError::None, ErrorSeverity::Note);
    return true;
}

bool OvermapEngine::RemoveOverlayMap(const wchar_t* name) {
    InvalidateLabels();
    MapSetPtr removed; // released after the lock is left: closing the map enters its gate
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (auto it = overlays_.begin(); it != overlays_.end(); ++it) {
            if (name != nullptr && EqualNoCase(it->name, name)) {
                free_.push_back(it->index);
                removed = it->mapSet;
                overlays_.erase(it);
                found = true;
                break;
            }
        }
    }
    if (!found)
        OvermapError::Report(OvermapError::UnknownOverlay, ErrorSeverity::Warning);
    ClearViewLabels();
    return found;
}

void OvermapEngine::RemoveAllOverlayMaps() {
    InvalidateLabels();
    std::vector<Overlay> removed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        removed.swap(overlays_);
        free_.clear();
        Construct();
    }
    ClearViewLabels();
}

void OvermapEngine::SetViewParameters(const ViewParametersPtr& parameters) {
    std::lock_guard<std::mutex> guard(lock_);
    viewParameters_ = parameters;
}

void OvermapEngine::ClearViewLabels() {
    ViewParametersPtr parameters;
    {
        std::lock_guard<std::mutex> guard(lock_);
        parameters = viewParameters_;
    }
    if (!parameters.IsEmpty())
        parameters->ClearLabelCache();
}

std::vector<std::uint32_t> OvermapEngine::OverlayIndices() {
    std::vector<std::uint32_t> out;
    for (const Overlay& o : Snapshot())
        out.push_back(o.index);
    return out;
}

std::vector<OvermapEngine::Overlay> OvermapEngine::Snapshot() {
    std::lock_guard<std::mutex> guard(lock_);
    return overlays_;
}

MapDatasetPtr OvermapEngine::DatasetOf(const Overlay& overlay) {
    return overlay.mapSet.IsEmpty() ? MapDatasetPtr()
                                    : overlay.mapSet->GetRetrievalEngine(0.0f, nullptr);
}

bool OvermapEngine::FindOverlay(std::uint32_t index, Overlay& out) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Overlay& o : overlays_) {
        if (o.index == index) {
            out = o;
            return true;
        }
    }
    return false;
}

MapSetPtr OvermapEngine::OverlayMapSet(std::uint32_t index) {
    Overlay overlay;
    return FindOverlay(index, overlay) ? overlay.mapSet : MapSetPtr();
}

MapDatasetPtr OvermapEngine::HookedDataset() {
    std::lock_guard<std::mutex> guard(lock_);
    return hooked_;
}

std::uint32_t OvermapEngine::BaseObjectAt(const GeoPointF& p) {
    const MapDatasetPtr dataset = HookedDataset();
    if (dataset.IsEmpty())
        return OverlayIds::kNone;
    const GeoRectF square{p.x - kBaseSquareHalf, p.y - kBaseSquareHalf, p.x + kBaseSquareHalf,
                          p.y + kBaseSquareHalf};
    return dataset->FindFirstObject(DegreesToMicroDegreesRect(square), kHighestAreaType);
}

std::uint32_t OvermapEngine::BaseAreaReferenceAt(const GeoPointF& p) {
    const std::uint32_t id = BaseObjectAt(p);
    const MapDatasetPtr dataset = HookedDataset();
    return id == OverlayIds::kNone || dataset.IsEmpty() ? OverlayIds::kNone
                                                        : dataset->GetAreaReference(id);
}

// ---------------------------------------------------------------------------------------
// The hook of the base map's dataset

bool OvermapEngine::HasOverlayMaps() {
    std::lock_guard<std::mutex> guard(lock_);
    return !overlays_.empty();
}

bool OvermapEngine::IsOverlayObjectId(std::uint32_t id) {
    return OverlayIds::IsOverlayId(id);
}

void OvermapEngine::CreateOverlayMapObject(MapObjectPtr& result, std::uint32_t id) {
    result.release();
    if (!OverlayIds::IsOverlayId(id)) {
        if (MapDatasetPtr base = GetRetrievalEngine(0.0f, nullptr); !base.IsEmpty())
            base->CreateMapObject(result, id);
        return;
    }
    // An id of an overlay that is not open (removed meanwhile, or index 15) has no object.
    Overlay overlay;
    if (!FindOverlay(OverlayIds::IndexOf(id), overlay))
        return;
    const MapDatasetPtr dataset = DatasetOf(overlay);
    if (dataset.IsEmpty())
        return;
    MapObjectPtr inner;
    dataset->CreateMapObject(inner, OverlayIds::Untag(id));
    if (!inner.IsEmpty())
        result = MapObjectPtr(new (std::nothrow)
                                  OverlayMapObject(inner, this, overlay.index, overlay.mapSet));
}

void OvermapEngine::MergeObjectIterator(IMapObjectIteratorPtr& result, IMapObjectIteratorPtr base,
                                        const GeoRectF* rect, std::int32_t minType,
                                        std::int32_t maxType) {
    result.release();
    auto* merged = new (std::nothrow)::MergedObjectIterator(base);
    if (merged == nullptr)
        return;
    IMapObjectIteratorPtr held(merged);
    for (const Overlay& o : Snapshot()) {
        const MapDatasetPtr dataset = DatasetOf(o);
        if (dataset.IsEmpty() || rect == nullptr)
            continue;
        IMapObjectIteratorPtr iterator;
        dataset->QueryObjects(iterator, *rect, minType, maxType);
        // Tagged with the stored index, so that the ids resolve through the lookups by id
        // also after an overlay before this one was removed.
        merged->AddOverlay(iterator, this, o.index);
    }
    merged->Start();
    result = held;
}

void OvermapEngine::MergeObjectCursor(IMapObjectCursorPtr& result, IMapObjectCursorPtr base,
                                      const GeoRectF* rect, std::int32_t minType,
                                      std::int32_t maxType) {
    result.release();
    auto* merged = new (std::nothrow)::MergedObjectCursor(base);
    if (merged == nullptr)
        return;
    IMapObjectCursorPtr held(merged);
    for (const Overlay& o : Snapshot()) {
        const MapDatasetPtr dataset = DatasetOf(o);
        if (dataset.IsEmpty() || rect == nullptr)
            continue;
        IMapObjectCursorPtr cursor;
        dataset->QueryObjectCursor(cursor, *rect, minType, maxType);
        merged->AddOverlay(cursor, o.index);
    }
    merged->Start();
    result = held;
}

bool OvermapEngine::CollectOverlayTypesOfArea(std::set<int>& types, std::uint32_t areaRef) {
    const MapDatasetPtr hooked = HookedDataset();
    if (hooked.IsEmpty())
        return false;
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    hooked->GetAreaBounds(bounds, areaRef);
    if (bounds.x0 == 0.0f && bounds.y0 == 0.0f && bounds.x1 == 0.0f && bounds.y1 == 0.0f)
        return false;
    std::vector<std::uint32_t> areas;
    hooked->GetAreaChain(areaRef, areas);
    areas.push_back(areaRef);
    std::sort(areas.begin(), areas.end());
    std::uint32_t lastAccepted = OverlayIds::kNone;
    for (const Overlay& o : Snapshot()) {
        const MapDatasetPtr dataset = DatasetOf(o);
        if (dataset.IsEmpty())
            continue;
        IMapObjectCursorPtr cursor;
        dataset->QueryObjectCursor(cursor, bounds, 0, 0);
        for (bool valid = !cursor.IsEmpty() && cursor->IsValid(); valid; valid = cursor->Next()) {
            const std::uint32_t id = cursor->GetCurrentId();
            const MapObjectEntry entry = dataset->GetObjectEntry(id);
            const bool qualifies = (entry.attributes & 0x4000u) != 0 ||
                                   (entry.typeLetter == 't' && entry.nameRef != 0xFFFFFFFFu);
            if (!qualifies)
                continue;
            const IMapObjectPtr record = dataset->GetMapObject(id);
            if (record.IsEmpty())
                continue;
            GeoPointF centre{0.0f, 0.0f};
            MicroDegreesToDegrees(centre, record->GetBoundsRef()->Center());
            const std::uint32_t area = BaseAreaReferenceAt(centre);
            if (area == OverlayIds::kNone)
                continue;
            if (area == lastAccepted || std::binary_search(areas.begin(), areas.end(), area)) {
                types.insert(static_cast<int>(entry.typeCode));
                lastAccepted = area;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Name searches

void OvermapEngine::InvalidateLabels() {
    std::lock_guard<std::mutex> guard(labelsLock_);
    labelsValid_ = false;
}

std::uint32_t OvermapEngine::LabelCacheBuilds() {
    std::lock_guard<std::mutex> guard(labelsLock_);
    return labelBuilds_;
}

void OvermapEngine::SearchNamesInRect(NameResultIteratorPtr& result, const SearchScope& scope,
                                      const GeoRectF* rect, const wchar_t* name) {
    result.release();
    if (rect != nullptr)
        Search(result, scope, *rect, name, 0, false);
}

void OvermapEngine::SearchNamesInArea(NameResultIteratorPtr& result, const SearchScope& scope,
                                      std::uint32_t areaRef, const wchar_t* name) {
    result.release();
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    if (const MapDatasetPtr hooked = HookedDataset(); !hooked.IsEmpty())
        hooked->GetAreaBounds(bounds, areaRef);
    Search(result, scope, bounds, name, 0, false);
}

void OvermapEngine::SearchNamesAroundPoint(NameResultIteratorPtr& result, const SearchScope& scope,
                                           const GeoPointF* point, std::int32_t radius,
                                           const wchar_t* name) {
    result.release();
    if (point == nullptr)
        return;
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    GeoRectAroundPoint(rect, *point, radius);
    Search(result, scope, rect, name, radius, true);
}

namespace {

bool SamePoints(const std::vector<GeoPointF>& a, const std::vector<GeoPointF>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const GeoPointF& p, const GeoPointF& q) { return p.x == q.x && p.y == q.y; });
}

} // namespace

void OvermapEngine::Search(NameResultIteratorPtr& result, const SearchScope& scope,
                           const GeoRectF& rect, const wchar_t* name, std::int32_t maximumDistance,
                           bool withDistance) {
    auto* iterator = new (std::nothrow) NameResultIterator(this);
    if (iterator == nullptr)
        return;
    NameResultIteratorPtr held(iterator);
    Match(*iterator, scope, rect, name, maximumDistance, withDistance, {});
    iterator->Start();
    result = held;
}

void OvermapEngine::SearchMerged(MergedNameResultIteratorPtr& result,
                                 const NameResultStreamPtr& base, const SearchScope& scope,
                                 const GeoRectF& rect, const wchar_t* name,
                                 std::int32_t maximumDistance, bool withDistance,
                                 const std::vector<GeoPointF>& route) {
    auto* iterator = new (std::nothrow) MergedNameResultIterator(this, base);
    if (iterator == nullptr)
        return;
    MergedNameResultIteratorPtr held(iterator);
    Match(*iterator, scope, rect, name, maximumDistance, withDistance, route);
    iterator->Start();
    result = held;
}

void OvermapEngine::Match(NameResultIterator& into, const SearchScope& scope, const GeoRectF& rect,
                          const wchar_t* name, std::int32_t maximumDistance, bool withDistance,
                          const std::vector<GeoPointF>& route) {
    const GeoRect r = DegreesToMicroDegreesRect(rect);
    SearchRequest request(r, scope, 0);
    request.name = name != nullptr ? name : L"";
    request.aroundPoint = withDistance ? 1 : 0;
    request.radius = maximumDistance;
    request.route = route;
    const std::uint8_t distanceByte = withDistance ? 1 : 0;
    std::lock_guard<std::mutex> guard(labelsLock_);
    const bool sameKey = labelsValid_ && labelsRect_.x0 == r.x0 && labelsRect_.y0 == r.y0 &&
                         labelsRect_.x1 == r.x1 && labelsRect_.y1 == r.y1 &&
                         labelsWithDistance_ == distanceByte && SamePoints(labelsRoute_, route);
    if (!sameKey) {
        std::vector<CachedLabel>().swap(labels_);
        for (const Overlay& o : Snapshot()) {
            const MapDatasetPtr dataset = DatasetOf(o);
            if (dataset.IsEmpty())
                continue;
            NamedObjectList named;
            CollectNamedObjects(*dataset, named, request);
            for (const NameEntry& e : named.names) {
                CachedLabel label;
                label.entry.name = e.name;
                label.entry.objectId = e.objectId;
                label.entry.typeCode = e.typeCode;
                label.entry.distance = e.distance;
                label.overlay = o.index;
                label.serial = o.serial;
                labels_.push_back(label);
            }
        }
        labelsRect_ = r;
        labelsWithDistance_ = distanceByte;
        labelsRoute_ = route;
        labelsValid_ = true;
        ++labelBuilds_;
    }
    LabelQueue prefix, fuzzy, inner;
    LabelMatching::MatchLabels(request, labels_, prefix, fuzzy, inner);
    into.Fill(prefix, fuzzy, inner);
}

void OvermapEngine::SearchNamesInRect(MergedNameResultIteratorPtr& result,
                                      const NameResultStreamPtr& base, const SearchScope& scope,
                                      const GeoRectF* rect, const wchar_t* name) {
    result.release();
    if (rect != nullptr)
        SearchMerged(result, base, scope, *rect, name, 0, false, {});
}

void OvermapEngine::SearchNamesInArea(MergedNameResultIteratorPtr& result,
                                      const NameResultStreamPtr& base, const SearchScope& scope,
                                      std::uint32_t areaRef, const wchar_t* name) {
    result.release();
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    if (const MapDatasetPtr hooked = HookedDataset(); !hooked.IsEmpty())
        hooked->GetAreaBounds(bounds, areaRef);
    SearchMerged(result, base, scope, bounds, name, 0, false, {});
}

void OvermapEngine::SearchNamesAroundPoint(MergedNameResultIteratorPtr& result,
                                           const NameResultStreamPtr& base,
                                           const SearchScope& scope, const GeoPointF* point,
                                           std::int32_t radius, const wchar_t* name) {
    result.release();
    if (point == nullptr)
        return;
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    GeoRectAroundPoint(rect, *point, radius);
    SearchMerged(result, base, scope, rect, name, radius, true, {});
}

void OvermapEngine::SearchNamesAlongRoute(MergedNameResultIteratorPtr& result,
                                          const NameResultStreamPtr& base, const SearchScope& scope,
                                          const std::vector<GeoPointF>& routePoints,
                                          std::int32_t distance, const wchar_t* name) {
    result.release();
    // A route without points has no corridor: the caller's results alone.
    GeoRectF rect{0.0f, 0.0f, 0.0f, 0.0f};
    if (!routePoints.empty()) {
        GeoRectF bounds{routePoints[0].x, routePoints[0].y, routePoints[0].x, routePoints[0].y};
        for (const GeoPointF& p : routePoints) {
            bounds.x0 = std::min(bounds.x0, p.x);
            bounds.y0 = std::min(bounds.y0, p.y);
            bounds.x1 = std::max(bounds.x1, p.x);
            bounds.y1 = std::max(bounds.y1, p.y);
        }
        OffsetGeoPoint(bounds.x0, bounds.y0, -distance, -distance, rect.x0, rect.y0);
        OffsetGeoPoint(bounds.x1, bounds.y1, distance, distance, rect.x1, rect.y1);
    }
    SearchMerged(result, base, scope, rect, name, distance, false, routePoints);
}

void OvermapEngine::CreateOverlayObjectResult(MapObjectPtr& result, std::uint32_t id) {
    result.release();
    if (!OverlayIds::IsOverlayId(id))
        return;
    CreateOverlayMapObject(result, id);
}

void OvermapEngine::CreateObjectResult(MapObjectPtr& result, std::uint32_t id) {
    result.release();
    if (!OverlayIds::IsOverlayId(id))
        return;
    MapObjectPtr object;
    CreateOverlayMapObject(object, id);
    if (!object.IsEmpty())
        result = MapObjectPtr(new (std::nothrow)
                                  OverlayMapObject(object, this, OverlayIds::IndexOf(id)));
}

void OvermapEngine::CreateLabelObject(MapObjectPtr& result, const CachedLabel& label) {
    result.release();
    Overlay overlay;
    if (!FindOverlay(label.overlay, overlay) || overlay.serial != label.serial)
        return;
    const MapDatasetPtr dataset = DatasetOf(overlay);
    if (dataset.IsEmpty())
        return;
    MapObjectPtr inner;
    dataset->CreateMapObject(inner, label.entry.objectId);
    if (!inner.IsEmpty())
        result = MapObjectPtr(new (std::nothrow)
                                  OverlayMapObject(inner, this, overlay.index, overlay.mapSet));
}

MapDatasetPtr OvermapEngine::OverlayDataset(std::uint32_t index) {
    Overlay overlay;
    if (!FindOverlay(index, overlay))
        return MapDatasetPtr();
    return DatasetOf(overlay);
}

void CreateOvermapEngine(OvermapEnginePtr& result, const BlockCachePtr& cache,
                         MapDrawer::IStyleSetFactory* styles) {
    result = OvermapEnginePtr(new (std::nothrow) OvermapEngine(cache, styles));
}
