#include "mapdata/dataset/MapObject.h"

#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/GeoMath.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/MapDatabaseFormat.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/dataset/ObjectNameAnalysis.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cwchar>

namespace {

const MapObjectEntry kEmptyEntry;

bool SamePoint(const GeoPoint& a, const GeoPoint& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

MapObject::MapObject(const RidlObject& record, const DatasetLinkPtr& link, std::uint32_t id)
    : record_(record), name_(L"@"), id_(id), link_(link),
      generation_(link.IsEmpty() ? 0 : link->generation), bounds_(record.bounds) {
    postalCode_[0] = L'@';
    postalCode_[1] = L'\0';
}

MapObject::~MapObject() = default;

const MapObjectEntry& MapObject::Entry() const {
    return record_.entry != nullptr ? *record_.entry : kEmptyEntry;
}

MapDatasetPtr MapObject::Dataset() const {
    // The dataset clears the link under this lock before anything of it goes, so while
    // the lock is held its count record is there to be read.
    CriticalSectionGuard lock(GetMapDataLock());
    if (link_.IsEmpty() || link_->dataset == nullptr || link_->generation != generation_ ||
        link_->counted == nullptr) {
        return MapDatasetPtr();
    }
    // A reference is taken only while somebody else still holds one: a count of 0 means
    // the dataset is being destroyed.
    LONG* count = &link_->counted->count;
    LONG seen = InterlockedCompareExchange(count, 0, 0);
    while (seen > 0) {
        const LONG before = InterlockedCompareExchange(count, seen + 1, seen);
        if (before == seen) {
            return MapDatasetPtr::FromRep(link_->counted);
        }
        seen = before;
    }
    return MapDatasetPtr();
}

std::uint32_t MapObject::GetId() {
    return id_;
}

std::uint8_t MapObject::GetSubType() {
    return Entry().subType;
}

std::uint32_t MapObject::GetTypeClass() {
    return Entry().GetTypeClass();
}

const wchar_t* MapObject::GetName() {
    if (name_ == L"@") {
        const MapDatasetPtr dataset = Dataset();
        if (!dataset.IsEmpty() && Entry().nameRef != MapObjectEntry::kNoName) {
            std::wstring name;
            if (dataset->GetObjectName(Entry().nameRef, name)) {
                name_ = name;
            }
        }
        if (name_ == L"@") {
            name_.clear();
        }
    }
    return name_.c_str();
}

void MapObject::GetBounds(GeoRectF& out) {
    const GeoPointF low = MicroDegreesToDegrees(GeoPoint{bounds_.x0, bounds_.y0});
    const GeoPointF high = MicroDegreesToDegrees(GeoPoint{bounds_.x1, bounds_.y1});
    out = GeoRectF{low.x, low.y, high.x, high.y};
}

std::int16_t MapObject::GetPointCount() {
    return record_.pointCount;
}

void MapObject::GetPoint(GeoPointF& out, std::uint32_t i) {
    out = GeoPointF{0.0f, 0.0f};
    if (i < static_cast<std::uint32_t>(record_.pointCount) && record_.points != nullptr) {
        out = MicroDegreesToDegrees(record_.points[i]);
    }
}

std::uint16_t MapObject::GetTypeCode() {
    return Entry().typeCode;
}

void MapObject::GetAreas(std::list<std::uint32_t>& out, std::uint32_t level) {
    out.clear();
    const std::uint32_t area = GetAreaReference();
    if (level == 0xFFFFFFFF) {
        out.push_back(area);
        return;
    }
    if (const MapDatasetPtr dataset = Dataset()) {
        dataset->ListAreas(out, area, static_cast<std::int32_t>(level));
    } else {
        out.push_back(MapDataset::kNone);
    }
}

const wchar_t* MapObject::GetPostalCode() {
    if (postalCode_[0] == L'@') {
        postalCode_[0] = L'\0';
        if (const MapDatasetPtr dataset = Dataset()) {
            dataset->GetPostalCodeOf(id_, Entry().attributes, postalCode_);
        }
    }
    return postalCode_;
}

bool MapObject::GetNameComponents(std::list<std::wstring>& out) {
    return SplitNameComponents(GetName(), out);
}

bool MapObject::GetAlternativeNames(std::list<std::wstring>& out) {
    return SplitAlternativeNames(GetName(), out);
}

bool MapObject::GetMarkedNameTokens(std::list<std::wstring>& out) {
    const MapDatasetPtr dataset = Dataset();
    if (dataset.IsEmpty()) {
        return false;
    }
    const MapObjectEntry entry = dataset->GetObjectEntry(id_);
    std::list<NameToken> tokens;
    dataset->GetNameTokens(entry.nameRef, tokens, true, true);
    for (const NameToken& token : tokens) {
        out.push_back(token.text);
    }
    return !out.empty();
}

void MapObject::GetAttributes(ObjectAttributes& out) {
    CriticalSectionGuard lock(GetMapDataLock());
    out = DecodeObjectAttributes(Entry().attributes);
}

bool MapObject::GetSignposts(std::list<SignpostEntry>& out) {
    const MapDatasetPtr dataset = Dataset();
    if (dataset.IsEmpty()) {
        out.clear();
        return false;
    }
    return dataset->GetSignposts(id_, out);
}

bool MapObject::GetEntryPoints(std::list<EntryPoint>& out) {
    const MapDatasetPtr dataset = Dataset();
    return !dataset.IsEmpty() && dataset->GetEntryPoints(id_, out);
}

bool MapObject::GetPoints(std::vector<GeoPointF>& out) {
    out.clear();
    const std::int16_t count = GetPointCount();
    for (std::int16_t i = 0; i < count; ++i) {
        GeoPointF p;
        GetPoint(p, static_cast<std::uint32_t>(i));
        out.push_back(p);
    }
    return !out.empty();
}

double MapObject::GetLength() {
    double length = 0.0;
    const std::int16_t count = GetPointCount();
    GeoPointF previous{0.0f, 0.0f};
    for (std::int16_t i = 0; i < count; ++i) {
        GeoPointF p;
        GetPoint(p, static_cast<std::uint32_t>(i));
        if (i > 0) {
            length += FlatDistance(previous, p.x, p.y);
        }
        previous = p;
    }
    return length;
}

bool MapObject::IsJunctionOfGroup(std::uint32_t otherId, unsigned b, int required) {
    auto has = [b](ObjectAttributes a, unsigned flag) { return ((a >> (b + flag)) & 1u) != 0; };
    const ObjectAttributes mine = DecodeObjectAttributes(Entry().attributes);
    if (!has(mine, 0) && !has(mine, 1)) {
        return false;
    }
    if (otherId == 0 || otherId == MapDataset::kNone || record_.pointCount < 1) {
        return false;
    }
    const MapDatasetPtr dataset = Dataset();
    if (dataset.IsEmpty()) {
        return false;
    }
    const RidlObject other = dataset->ReadObject(otherId);
    if (other.IsEmpty() || other.pointCount < 1) {
        return false;
    }
    const ObjectAttributes theirs = DecodeObjectAttributes(other.entry->attributes);
    if (!has(theirs, 2) && !has(theirs, 3)) {
        return false;
    }
    const GeoPoint p = record_.points[0];
    const bool atStart = SamePoint(p, other.points[0]);
    if (!atStart && !SamePoint(p, other.points[other.pointCount - 1])) {
        return false;
    }
    if (atStart ? !(has(mine, 0) && has(mine, 2)) : !(has(mine, 1) && has(mine, 3))) {
        return false;
    }
    int count = 0;
    for (RectSelection s = dataset->SelectRect(GeoRect{p.x, p.y, p.x, p.y}); s.IsValid();
         s.Advance()) {
        const RidlObject* o = s.CurrentRecord();
        if (o == nullptr || o->pointCount < 1 || o->entry->GetTypeClass() != 1) {
            continue;
        }
        const ObjectAttributes a = DecodeObjectAttributes(o->entry->attributes);
        if (SamePoint(o->points[0], p)) {
            count += (has(a, 0) || has(a, 2)) ? 1 : 0;
        } else if (SamePoint(o->points[o->pointCount - 1], p)) {
            count += (has(a, 1) || has(a, 3)) ? 1 : 0;
        }
    }
    return count == required;
}

bool MapObject::IsJunctionOfGroup1(const std::uint32_t& otherId) {
    return IsJunctionOfGroup(otherId, 12, 3);
}

bool MapObject::IsJunctionOfGroup2(const std::uint32_t& otherId) {
    return IsJunctionOfGroup(otherId, 16, 3);
}

bool MapObject::IsJunctionOfGroup3(const std::uint32_t& otherId) {
    return IsJunctionOfGroup(otherId, 20, 2);
}

bool MapObject::GetHouseNumberInfo(HouseNumberInfo& out) {
    const MapDatasetPtr dataset = Dataset();
    if (dataset.IsEmpty()) {
        return false;
    }
    std::uint32_t flags = 0;
    dataset->GetTableFlags(flags);
    return (flags & MapTableFlags::kHouseNumbers) != 0 && dataset->GetHouseNumberInfo(id_, out);
}

void MapObject::GetAdasRecord(AdasRecordPtr& out) {
    out.release();
    if (const MapDatasetPtr dataset = Dataset()) {
        dataset->CreateAdasRecord(out, id_);
    }
}

std::uint16_t MapObject::GetCountryCode() {
    const MapDatasetPtr dataset = Dataset();
    return !dataset.IsEmpty() ? dataset->GetCountryCode(id_) : 0;
}

std::uint16_t MapObject::GetAreaNumber() {
    const MapDatasetPtr dataset = Dataset();
    return !dataset.IsEmpty() ? dataset->GetAreaNumber(id_) : 0;
}

bool MapObject::GetAreaNames(std::uint32_t level, std::list<std::wstring>& out) {
    std::list<std::uint32_t> areas;
    GetAreas(areas, level);
    const MapDatasetPtr dataset = Dataset();
    if (dataset.IsEmpty()) {
        return false;
    }
    for (std::uint32_t area : areas) {
        // The "no area" values name nothing.
        if (area == MapDataset::kNone || area == MapDataset::kNoArea) {
            continue;
        }
        std::wstring name;
        dataset->GetAreaName(name, area);
        out.push_back(name);
    }
    return !out.empty();
}

void MapObject::GetDescription(DescriptionTextPtr& out) {
    out.release();
    if (const MapDatasetPtr dataset = Dataset()) {
        dataset->GetDescription(out, id_);
    }
}

std::uint32_t MapObject::GetAreaReference() {
    if (areaReference_ == 0) {
        const MapDatasetPtr dataset = Dataset();
        if (dataset.IsEmpty()) {
            return MapDataset::kNone;
        }
        areaReference_ = dataset->GetAreaReference(id_);
    }
    return areaReference_;
}
