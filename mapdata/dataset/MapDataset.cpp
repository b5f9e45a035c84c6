#include "mapdata/dataset/MapDataset.h"

#include "framework/config/FolderDiscovery.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/ErrorInfo.h"
#include "framework/core/NullLock.h"
#include "framework/storage/LittleEndian.h"
#include "mapdata/cache/GateSideGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/LevelFileReader.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/database/MapSfsMount.h"
#include "mapdata/database/RidlFormat.h"
#include "mapdata/dataset/CoordinateSignMode.h"
#include "mapdata/dataset/MapContainerHolds.h"
#include "mapdata/dataset/MapObjectRecord.h"
#include "mapdata/dataset/SelectionCursor.h"
#include "mapdata/dataset/SelectionIterator.h"
#include "mapdata/dataset/SortObjectIds.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <new>

namespace {

bool IsExistingMapContainer(const wchar_t* path) {
    if (path == nullptr || !IsMapFile(path, false)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

GeoRectF ToDegrees(const GeoRect& r) {
    const GeoPointF low = MicroDegreesToDegrees(GeoPoint{r.x0, r.y0});
    const GeoPointF high = MicroDegreesToDegrees(GeoPoint{r.x1, r.y1});
    return GeoRectF{low.x, low.y, high.x, high.y};
}

// A zero-terminated narrow text of the record, from `offset` to its terminator or the
// record's end, in the map's code page.
std::wstring RecordText(const std::uint8_t* record, std::uint32_t length, std::uint32_t offset) {
    std::wstring out;
    for (std::uint32_t i = offset; i < length && record[i] != 0; ++i) {
        out.push_back(AnsiCharToWide(static_cast<char>(record[i])));
    }
    return out;
}

// At most 10 narrow characters into a 10-character field that ends with a zero only when
// the text is shorter.
void FixedText(wchar_t (&out)[SignpostLayout::kFixedTextLength], const std::uint8_t* record,
               std::uint32_t length, std::uint32_t offset) {
    std::fill(std::begin(out), std::end(out), L'\0');
    for (std::uint32_t i = 0;
         i < SignpostLayout::kFixedTextLength && offset + i < length && record[offset + i] != 0;
         ++i) {
        out[i] = AnsiCharToWide(static_cast<char>(record[offset + i]));
    }
}

void CopyPostalCode(const std::wstring& text, MapDataset::PostalCodeBuffer& out) {
    const std::size_t n = std::min<std::size_t>(text.size(), MapDataset::kPostalCodeLength);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = L'\0';
}

// The map's objects in a rectangle, of the types minType to maxType when that range is not
// empty, as an iterator or a cursor (Range over the type range, Rect over every type).
// Under the map-data lock, with the tables open.
template <typename Ptr, typename Range, typename Rect, typename... Extra>
Ptr SelectObjects(RidlFilePair& ridl, const GeoRectF& rect, std::int32_t minType,
                  std::int32_t maxType, const Extra&... extra) {
    const GeoRect r = DegreesToMicroDegreesRect(rect);
    const RidlObjectCursorPtr cursor = ridl.CreateObjectCursor(r);
    if (minType < maxType) {
        return Ptr(new (std::nothrow)
                       Range(TypeRangeSelection(cursor, {r, minType, maxType}), extra...));
    }
    return Ptr(new (std::nothrow) Rect(RectSelection(cursor, r), extra...));
}

} // namespace

MapDataset::MapDataset(const BlockCachePtr& cache) : cache_(cache) {
    vexo::Event<std::uint32_t>::create(opened_);
    vexo::Event<std::uint32_t>::create(closed_);
    names_ = NameFilePtr(new (std::nothrow) NameFile(cache_));
    database_ = new (std::nothrow) MapDatabase(cache_);
    link_ = DatasetLinkPtr(new (std::nothrow) DatasetLink{this, 0});
    mapInfo_ = MapInfo();
}

MapDataset::~MapDataset() {
    {
        CriticalSectionGuard lock(GetMapDataLock());
        CloseLevel();
        if (!link_.IsEmpty()) {
            link_->dataset = nullptr;
        }
    }
    delete database_;
    database_ = nullptr;
    vexo::Event<std::uint32_t>::destroy(opened_);
    vexo::Event<std::uint32_t>::destroy(closed_);
}

// ---------------------------------------------------------------------------------------
// Opening and closing

bool MapDataset::Open(const wchar_t* path, std::uint32_t profile) {
    bool opened = false;
    {
        GateSideGuard writer = GateSideGuard::Writer(gate_);
        CriticalSectionGuard lock(GetMapDataLock());
        mount_ = GetMapSfsMount();
        // A container given as the path is this dataset's once the level has opened on
        // it; a failed open lets it go again.
        std::wstring container;
        if (IsExistingMapContainer(path)) {
            if (!MapContainerHolds::Acquire(path)) {
                MapDatasetError::Report(MapDatasetError::kMountFailed, ErrorSeverity::Error);
                return false;
            }
            container = path;
        }
        // No path names no level file.
        if (path == nullptr) {
            MapDatasetError::Report(MapDatasetError::kNoLevel, ErrorSeverity::Error);
            return false;
        }
        LevelFileReader reader(path, profile, mount_);
        if (reader.ReadNext()) {
            opened =
                OpenLevel(reader.LevelFile().c_str(), reader.RidCacheSize(), reader.DatCacheSize());
        } else {
            MapDatasetError::Report(MapDatasetError::kNoLevel, ErrorSeverity::Error);
        }
        if (!container.empty()) {
            if (opened) {
                mounted_.push_back(container);
            } else {
                MapContainerHolds::Release(container);
            }
        }
    }
    if (opened && opened_ != nullptr) {
        NullLock none;
        const std::uint32_t nothing = 0;
        opened_->fire(&nothing, none);
    }
    return opened;
}

bool MapDataset::IsOpen() {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return ridl_.IsOpen();
}

void MapDataset::Close() {
    {
        GateSideGuard writer = GateSideGuard::Writer(gate_);
        CloseLevel();
    }
    if (closed_ != nullptr) {
        NullLock none;
        const std::uint32_t nothing = 0;
        closed_->fire(&nothing, none);
    }
}

bool MapDataset::OpenLevel(const wchar_t* levelFile, std::uint32_t ridCache,
                           std::uint32_t datCache) {
    CriticalSectionGuard lock(GetMapDataLock());
    CloseLevel();
    mount_ = GetMapSfsMount();
    const bool opened = OpenLevelFiles(levelFile, ridCache, datCache);
    if (!opened) {
        // Nothing of a level that failed to open stays open.
        CloseFiles();
        return false;
    }
    if (!overlay_) {
        PublishCoordinateSignMode(ridl_.GetSignMode());
    }
    NewGeneration();
    return true;
}

bool MapDataset::OpenLevelFiles(const wchar_t* levelFile, std::uint32_t ridCache,
                                std::uint32_t datCache) {
    if (levelFile == nullptr || names_.IsEmpty() || database_ == nullptr) {
        return false;
    }
    const std::wstring file = levelFile;
    const std::size_t dot = file.rfind(L'.');
    basePath_ = dot == std::wstring::npos ? file : file.substr(0, dot);
    if (!MapDatabase::CheckVersion(file, kVersion, L"")) {
        return false;
    }
    if (!names_->Open(basePath_)) {
        return false;
    }
    if (!ridl_.Open(basePath_.c_str(), ridCache, datCache)) {
        return false;
    }
    const std::uint32_t kind = ridl_.GetContentKind();
    hasDatabase_ = kind == Ridl::kKindWithDatabase;
    bool tables = true;
    if (kind == Ridl::kKindWithDatabase || kind == Ridl::kKindDescriptionsOnly) {
        tables = database_->Open(basePath_, tableFlags_, mapInfo_,
                                 kind == Ridl::kKindDescriptionsOnly, false);
    }
    bounds_ = ridl_.GetMapBounds();
    return ridl_.IsOpen() && tables;
}

void MapDataset::CloseLevel() {
    CriticalSectionGuard lock(GetMapDataLock());
    CloseFiles();
    ReleaseMounts();
}

void MapDataset::CloseFiles() {
    const bool wasOpen = ridl_.IsOpen();
    if (!names_.IsEmpty()) {
        names_->Close();
    }
    if (database_ != nullptr) {
        database_->Close();
    }
    ridl_.Close();
    mapInfo_ = MapInfo();
    // The flags describe the open level's tables only: the database sets those it opens.
    tableFlags_ = 0;
    hasDatabase_ = false;
    bounds_ = GeoRect{0, 0, 0, 0};
    if (wasOpen) {
        NewGeneration();
    }
}

void MapDataset::NewGeneration() {
    if (!link_.IsEmpty()) {
        ++link_->generation;
    }
}

bool MapDataset::MountContainer(const std::wstring& path) {
    if (!MapContainerHolds::Acquire(path)) {
        return false;
    }
    mounted_.push_back(path);
    return true;
}

void MapDataset::ReleaseMounts() {
    for (const std::wstring& path : mounted_) {
        MapContainerHolds::Release(path);
    }
    mounted_.clear();
}

int MapDataset::GetFormatVersion() {
    CriticalSectionGuard lock(GetMapDataLock());
    return mapInfo_.formatVersion;
}

void MapDataset::GetMapInfo(MapInfo& out, const wchar_t* path) {
    CriticalSectionGuard lock(GetMapDataLock());
    if (path == nullptr || ridl_.IsOpen()) {
        out = mapInfo_;
        return;
    }
    ReleaseMounts();
    mount_ = GetMapSfsMount();
    if (IsExistingMapContainer(path)) {
        MountContainer(path);
    }
    std::wstring info = path;
    const std::size_t dot = info.rfind(L'.');
    if (dot != std::wstring::npos) {
        info.resize(dot);
    }
    const std::size_t separator = info.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        info.resize(separator);
    }
    out = MapDatabase::ReadMapInfo(info + L"\\MapInfo.txt");
}

// ---------------------------------------------------------------------------------------
// Dataset interface

void MapDataset::EnumerateTypeNames(TypeCodeIteratorPtr& out) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = database_ != nullptr ? database_->EnumerateTypeCodes() : TypeCodeIteratorPtr();
}

void MapDataset::GetTypeName(std::wstring& out, std::uint16_t code) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = database_ != nullptr ? database_->GetTypeName(code) : std::wstring();
}

void MapDataset::CollectTypesOfArea(std::set<std::uint32_t>& out, std::uint32_t areaRef) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    out.clear();
    {
        CriticalSectionGuard lock(GetMapDataLock());
        GeoRectF bounds;
        AreaBoundsLocked(bounds, areaRef);
        if (bounds.x0 == 0.0f && bounds.y0 == 0.0f && bounds.x1 == 0.0f && bounds.y1 == 0.0f) {
            return;
        }
        std::vector<std::uint32_t> areas;
        AreaChainLocked(areaRef, areas);
        areas.push_back(areaRef);
        SortObjectIds(areas.data(), areas.data() + areas.size());
        areas.shrink_to_fit();
        std::uint32_t lastAccepted = 0;
        for (RectSelection s = SelectRect(DegreesToMicroDegreesRect(bounds)); s.IsValid();
             s.Advance()) {
            const RidlObject* object = s.CurrentRecord();
            if (object == nullptr) {
                continue;
            }
            const MapObjectEntry& entry = *object->entry;
            const bool belongs = (entry.attributes & 0x4000u) != 0 ||
                                 (entry.typeLetter == 't' && entry.nameRef != kNone);
            if (!belongs || entry.GetTypeClass() == 2) {
                continue;
            }
            const std::uint32_t area = GetAreaReferenceOf(object->id, entry);
            if (area != lastAccepted) {
                if (!std::binary_search(areas.begin(), areas.end(), area)) {
                    continue;
                }
                lastAccepted = area;
            }
            out.insert(entry.typeCode);
        }
    }
    // The overlays are asked outside the map-data lock: they enter gates of their own.
    IOverlayHook* const hook = hook_.load();
    if (hook != nullptr && hook->HasOverlayMaps()) {
        std::set<int> overlayTypes;
        hook->CollectOverlayTypesOfArea(overlayTypes, areaRef);
        for (int type : overlayTypes) {
            out.insert(static_cast<std::uint32_t>(type));
        }
    }
}

void MapDataset::GetBounds(GeoRectF& out) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = ridl_.IsOpen() ? ToDegrees(bounds_) : GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
}

void MapDataset::GetBlockCache(BlockCachePtr& out) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out = cache_;
}

void MapDataset::GetTableFlags(std::uint32_t& out) {
    out = tableFlags_;
}

IErrorInfo* MapDataset::GetLastModuleError() const {
    return GetThreadErrorInfo();
}

// ---------------------------------------------------------------------------------------
// Area interface. Every area operation runs under the map-data lock, so a close (which
// closes the area index under that lock) never runs in the middle of one.

void MapDataset::ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef,
                           std::int32_t level) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out.clear();
    if (!hasDatabase_ || database_ == nullptr) {
        out.push_back(kNone);
        return;
    }
    database_->ListAreas(out, areaRef, level);
}

void MapDataset::GetAreaName(std::wstring& out, std::uint32_t areaRef) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out.clear();
    if (database_ != nullptr) {
        database_->GetAreaName(out, areaRef);
    }
}

void MapDataset::GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    AreaBoundsLocked(out, areaRef);
}

void MapDataset::AreaBoundsLocked(GeoRectF& out, std::uint32_t areaRef) {
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    if (database_ != nullptr) {
        database_->GetAreaBounds(out, areaRef);
    }
}

bool MapDataset::GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) {
    if (areaRef == kNone || areaRef == kNoArea) {
        return false;
    }
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return AreaChainLocked(areaRef, out);
}

bool MapDataset::AreaChainLocked(std::uint32_t areaRef, std::vector<std::uint32_t>& out) {
    return database_ != nullptr && database_->GetAreaChain(areaRef, out);
}

std::int32_t MapDataset::GetAreaKind(std::uint32_t areaRef) {
    if (areaRef == kNone || areaRef == kNoArea) {
        return -1;
    }
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return database_ != nullptr ? database_->GetAreaKind(areaRef) : -1;
}

// ---------------------------------------------------------------------------------------
// Object interface

void MapDataset::QueryObjects(IMapObjectIteratorPtr& out, const GeoRectF& rect,
                              std::int32_t minType, std::int32_t maxType) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    out.release();
    {
        CriticalSectionGuard lock(GetMapDataLock());
        if (!ridl_.IsOpen()) {
            return;
        }
        out = SelectObjects<IMapObjectIteratorPtr, TypeRangeIterator, RectIterator>(
            ridl_, rect, minType, maxType, link_);
    }
    // Overlays are merged outside the map-data lock: they enter gates of their own.
    IOverlayHook* const hook = hook_.load();
    if (!out.IsEmpty() && hook != nullptr && hook->HasOverlayMaps()) {
        IMapObjectIteratorPtr merged;
        hook->MergeObjectIterator(merged, out, &rect, minType, maxType);
        out = merged;
    }
}

void MapDataset::QueryObjectCursor(IMapObjectCursorPtr& out, const GeoRectF& rect,
                                   std::int32_t minType, std::int32_t maxType) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    out.release();
    {
        CriticalSectionGuard lock(GetMapDataLock());
        if (!ridl_.IsOpen()) {
            return;
        }
        out = SelectObjects<IMapObjectCursorPtr, TypeRangeCursor, RectCursor>(ridl_, rect, minType,
                                                                              maxType);
    }
    IOverlayHook* const hook = hook_.load();
    if (!out.IsEmpty() && hook != nullptr && hook->HasOverlayMaps()) {
        IMapObjectCursorPtr merged;
        hook->MergeObjectCursor(merged, out, &rect, minType, maxType);
        out = merged;
    }
}

void MapDataset::CreateMapObject(MapObjectPtr& out, std::uint32_t id) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    out.release();
    // An overlay id goes to the hook before the map-data lock is taken: the overlay's
    // dataset enters its own gate, which is never entered while that lock is held.
    IOverlayHook* const hook = hook_.load();
    if (hook != nullptr && hook->IsOverlayObjectId(id)) {
        hook->CreateOverlayMapObject(out, id);
        return;
    }
    CriticalSectionGuard lock(GetMapDataLock());
    if (id == 0 || id == kNone) {
        return;
    }
    const RidlObject record = ridl_.ReadObject(id);
    // An id that names no object gives no object.
    if (record.IsEmpty()) {
        return;
    }
    out = MapObjectPtr(new (std::nothrow) MapObject(record, link_, id));
}

// ---------------------------------------------------------------------------------------
// Direct operations

bool MapDataset::HasDatabase() {
    CriticalSectionGuard lock(GetMapDataLock());
    return hasDatabase_;
}

MapDatabase* MapDataset::GetMapDatabase() {
    CriticalSectionGuard lock(GetMapDataLock());
    return hasDatabase_ ? database_ : nullptr;
}

std::uint32_t MapDataset::GetAreaReference(std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    if (!hasDatabase_) {
        return kNone;
    }
    return GetAreaReferenceOf(id, GetObjectEntry(id));
}

std::uint32_t MapDataset::GetAreaReferenceOf(std::uint32_t id, const MapObjectEntry& entry) {
    CriticalSectionGuard lock(GetMapDataLock());
    if (!hasDatabase_ || database_ == nullptr) {
        return kNone;
    }
    return database_->GetAreaReference(id, entry.attributes);
}

bool MapDataset::GetPostalCode(std::uint32_t id, PostalCodeBuffer& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    return GetPostalCodeOf(id, GetObjectEntry(id).attributes, out);
}

bool MapDataset::GetPostalCodeOf(std::uint32_t id, std::uint32_t attributeWord,
                                 PostalCodeBuffer& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    out[0] = L'\0';
    if (!hasDatabase_ || database_ == nullptr) {
        return false;
    }
    std::wstring text;
    const bool found = database_->GetPostalCode(id, attributeWord, text);
    CopyPostalCode(text, out);
    return found;
}

std::int32_t MapDataset::GetAreaCount() {
    CriticalSectionGuard lock(GetMapDataLock());
    return database_ != nullptr ? database_->GetAreaCount() : 0;
}

RidlObject MapDataset::ReadObject(std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    return ridl_.ReadObject(id);
}

MapObjectEntry MapDataset::GetObjectEntry(std::uint32_t id) {
    const RidlObject record = ReadObject(id);
    return record.entry != nullptr ? *record.entry : MapObjectEntry();
}

IMapObjectPtr MapDataset::GetMapObject(std::uint32_t id) {
    const RidlObject record = ReadObject(id);
    if (record.IsEmpty()) {
        return {};
    }
    return MapObjectRecord::Create(record);
}

NameFilePtr MapDataset::GetNameFile() {
    CriticalSectionGuard lock(GetMapDataLock());
    return names_;
}

RectSelection MapDataset::SelectRect(const GeoRect& rect) {
    CriticalSectionGuard lock(GetMapDataLock());
    return RectSelection(ridl_.CreateObjectCursor(rect), rect);
}

std::uint32_t MapDataset::FindFirstObject(const GeoRect& rect, std::uint16_t highestType) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    if (!ridl_.IsOpen()) {
        return kNone;
    }
    for (RectSelection s(ridl_.CreateObjectCursor(rect), rect); s.IsValid(); s.Advance()) {
        const RidlObject* object = s.CurrentRecord();
        if (object != nullptr && object->entry != nullptr &&
            object->entry->typeCode <= highestType) {
            return object->id;
        }
    }
    return kNone;
}

bool MapDataset::GetObjectAttributes(std::uint32_t id, ObjectAttributes& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    if (id == 0 || id == kNone || !hasDatabase_) {
        return false;
    }
    const RidlObject record = ridl_.ReadObject(id);
    if (record.IsEmpty()) {
        return false;
    }
    out = DecodeObjectAttributes(record.entry->attributes);
    return true;
}

bool MapDataset::GetSignposts(std::uint32_t id, std::list<SignpostEntry>& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    out.clear();
    if ((tableFlags_ & MapTableFlags::kSignposts) == 0 || database_ == nullptr) {
        MapDatasetError::Report(MapDatasetError::kNoSignposts, ErrorSeverity::Warning);
        return false;
    }
    CriticalSectionGuard tables(database_->Lock());
    const bool zeroLayout = database_->SignpostValueIsZero();
    std::uint8_t key[4];
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<std::uint8_t>(id >> (8 * i));
    }
    for (VarKeyIterator it = database_->Signposts().Find(key, 4, false); it.IsValid(); it.Next()) {
        const std::uint8_t* r = it.Record();
        const std::uint32_t length = it.RecordLength();
        using namespace SignpostLayout;
        const std::uint32_t texts = zeroLayout ? kOffsetTexts : kOffsetTextsWithFlags;
        if (length < texts) {
            continue;
        }
        SignpostEntry entry;
        entry.id = ReadLe32(r + kOffsetId);
        entry.flags = zeroLayout ? 0 : ReadLe32(r + kOffsetFlags);
        FixedText(entry.textA, r, length, texts);
        FixedText(entry.textB, r, length, texts + kFixedTextLength);
        entry.textC = RecordText(r, length, texts + 2 * kFixedTextLength);
        out.push_back(std::move(entry));
    }
    return !out.empty();
}

void MapDataset::GetDescription(DescriptionTextPtr& out, std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    out.release();
    if ((tableFlags_ & MapTableFlags::kPoiDescriptions) == 0 || database_ == nullptr) {
        MapDatasetError::Report(MapDatasetError::kNoDescriptions, ErrorSeverity::Warning);
        return;
    }
    CriticalSectionGuard tables(database_->Lock());
    std::uint8_t key[4];
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<std::uint8_t>(id >> (8 * i));
    }
    const VarKeyIterator it = database_->PoiDescriptions().Find(key, 4, false);
    if (it.IsValid()) {
        out = DescriptionTextPtr(
            new (std::nothrow) DescriptionText(RecordText(it.Record(), it.RecordLength(), 4)));
    }
}

bool MapDataset::GetHouseNumberInfo(std::uint32_t id, HouseNumberInfo& out) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    return database_ != nullptr && database_->GetHouseNumberInfo(id, out);
}

bool MapDataset::GetEntryPoints(std::uint32_t id, std::list<EntryPoint>& out) {
    GateSideGuard reader = GateSideGuard::Reader(gate_);
    CriticalSectionGuard lock(GetMapDataLock());
    out.clear();
    std::vector<MapDatabase::EntryPoint> points;
    if (database_ == nullptr || !database_->GetEntryPoints(id, points)) {
        return false;
    }
    out.assign(points.begin(), points.end());
    return !out.empty();
}

std::uint16_t MapDataset::GetCountryCode(std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    if (database_ == nullptr) {
        return 0;
    }
    CriticalSectionGuard tables(database_->Lock());
    IndexFile& table = database_->CountryCodes();
    if (!table.IsOpen() || table.RecordSize() < 6) {
        return 0;
    }
    std::uint8_t key[4];
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<std::uint8_t>(id >> (8 * i));
    }
    RecordIterator it = table.FindInterval(key, 4, false);
    if (!it.IsValid()) {
        return 0;
    }
    // Record i covers key i <= id < key i + 1: its value when its key is the id, else the
    // value of record i + 1.
    if (ReadLe32(it.Record()) != id) {
        it.Next();
        if (!it.IsValid()) {
            return 0;
        }
    }
    return static_cast<std::uint16_t>(it.Record()[4] | (it.Record()[5] << 8));
}

std::uint16_t MapDataset::GetAreaNumber(std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    const std::uint32_t area = GetAreaReference(id);
    if (area == kNone || area == kNoArea || database_ == nullptr) {
        return 0;
    }
    std::list<std::uint32_t> areas;
    database_->ListAreas(areas, area, 8);
    if (areas.empty() || areas.front() == kNone) {
        return 0;
    }
    CriticalSectionGuard tables(database_->Lock());
    const std::uint32_t first = areas.front();
    AreaRecord record;
    const AreaTree& tree = (first & 1) == 0
                               ? static_cast<const AreaTree&>(database_->Areas().ETree())
                               : static_cast<const AreaTree&>(database_->Areas().NTree());
    if (!tree.ReadRecord(first / 2, record)) {
        return 0;
    }
    // The record's name read as a decimal number (as _wtol reads it).
    std::uint32_t i = 0;
    while (i < record.nameLength && (record.name[i] == ' ' || record.name[i] == '\t')) {
        ++i;
    }
    const bool negative = i < record.nameLength && record.name[i] == '-';
    if (i < record.nameLength && (record.name[i] == '-' || record.name[i] == '+')) {
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < record.nameLength && record.name[i] >= '0' && record.name[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(record.name[i] - '0');
    }
    return static_cast<std::uint16_t>(negative ? 0u - value : value);
}

void MapDataset::CreateAdasRecord(AdasRecordPtr& out, std::uint32_t id) {
    CriticalSectionGuard lock(GetMapDataLock());
    out.release();
    if (database_ != nullptr && hasDatabase_) {
        database_->CreateAdasRecord(out, id);
    }
}

bool MapDataset::GetObjectName(std::uint32_t nameRef, std::wstring& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    return !names_.IsEmpty() && names_->GetFullName(nameRef, out);
}

bool MapDataset::GetNameList(std::uint32_t nameRef,
                             std::vector<std::pair<std::wstring, std::uint16_t>>& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    out.clear();
    return !names_.IsEmpty() && names_->GetNameList(nameRef, out);
}

bool MapDataset::GetNameTokens(std::uint32_t nameRef, std::list<NameToken>& out, bool alternatives,
                               bool onlyMarked) {
    CriticalSectionGuard lock(GetMapDataLock());
    return !names_.IsEmpty() && names_->GetNameTokens(nameRef, out, alternatives, onlyMarked);
}

std::uint32_t MapDataset::GetSignMode() {
    CriticalSectionGuard lock(GetMapDataLock());
    return ridl_.GetSignMode();
}

// ---------------------------------------------------------------------------------------

void CreateDatasets(vexo::RefCntPtr<MapDataset, vexo::MTModel>& out, const BlockCachePtr& cache) {
    out.release();
    MapDataset* dataset = new (std::nothrow) MapDataset(cache);
    if (dataset == nullptr) {
        return;
    }
    out = vexo::RefCntPtr<MapDataset, vexo::MTModel>(dataset);
    if (out.IsEmpty()) {
        delete dataset; // the count record could not be made
        return;
    }
    if (!dataset->Link().IsEmpty()) {
        CriticalSectionGuard lock(GetMapDataLock());
        dataset->Link()->counted = out.rep();
    }
}
