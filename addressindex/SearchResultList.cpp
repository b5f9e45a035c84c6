#include "addressindex/SearchResultList.h"

#include "addressindex/StreetIndexModule.h"
#include "addressindex/StreetSegmentCollector.h"
#include "addressindex/detail/TiledObjects.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/CrossingSearch.h"
#include "mapdata/address/HouseNumberPlacement.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/MapDataset.h"
#include "mapdata/index/CollatedCompare.h"

#include <algorithm>
#include <list>
#include <new>
#include <set>
#include <unordered_set>

namespace {

constexpr std::uint32_t kNoAreaRef = 0xFFFFFFFFu;
constexpr std::uint32_t kNoAreaRef2 = 0xFFFFFFFEu;

std::wstring PostalOf(MapDataset& dataset, std::uint32_t id, bool& ok) {
    MapDataset::PostalCodeBuffer code = {};
    ok = dataset.GetPostalCode(id, code);
    return std::wstring(code, std::find(code, code + MapDataset::kPostalCodeLength, L'\0'));
}

} // namespace

std::uint32_t SearchResultList::MakeKey(std::uint32_t objectId, std::int32_t nameIndex) {
    const std::uint32_t id = objectId & StreetKey::kIdMask;
    if (nameIndex < 0 || static_cast<std::uint32_t>(nameIndex) >= StreetKey::kNoName) {
        return id | kPlainKey;
    }
    return id | (static_cast<std::uint32_t>(nameIndex) << StreetKey::kNameShift);
}

SearchResultList::SearchResultList(StreetIndexModule* module, std::uint32_t key,
                                   std::uint16_t language)
    : key_(key), language_(language), module_(module),
      dataset_(module != nullptr ? module->GetPlaceDataset() : nullptr), shape_{dataset_, 0} {}

SearchResultList::SearchResultList(StreetIndexModule* module, std::uint32_t objectId,
                                   const std::wstring& name, std::int16_t language)
    : language_(static_cast<std::uint16_t>(language)), module_(module),
      dataset_(module != nullptr ? module->GetPlaceDataset() : nullptr), shape_{dataset_, 0} {
    const std::int32_t index = LookUpName(objectId, name);
    if (index < 0 || static_cast<std::uint32_t>(index) >= StreetKey::kNoName ||
        dataset_ == nullptr) {
        key_ = MakeKey(objectId, index);
        return;
    }
    const RidlObject start = dataset_->ReadObject(objectId);
    if (!start.IsEmpty() && (start.entry->attributes & kAnchorFlag) != 0) {
        key_ = MakeKey(objectId, index);
        return;
    }
    key_ = FindAnchorKey(objectId, name);
}

std::int32_t SearchResultList::LookUpName(std::uint32_t objectId, const std::wstring& name) {
    if (dataset_ == nullptr) {
        return -1;
    }
    const MapObjectEntry entry = dataset_->GetObjectEntry(objectId);
    std::vector<std::pair<std::wstring, std::uint16_t>> names;
    if (entry == MapObjectEntry() || entry.nameRef == MapObjectEntry::kNoName ||
        !dataset_->GetNameList(entry.nameRef, names)) {
        return -1;
    }
    primaryName_ = names.front().first;
    std::int32_t seen = -1;
    std::uint16_t seenLanguage = language_;
    for (std::size_t i = 0; i < names.size() && i <= 0xFFFF; ++i) {
        if (CollatedCompare(names[i].first.c_str(), name.c_str()) != 0) {
            continue;
        }
        name_ = names[i].first;
        if (names[i].second == language_) {
            return static_cast<std::int32_t>(i);
        }
        seen = static_cast<std::int32_t>(i);
        seenLanguage = names[i].second;
    }
    if (seen >= 0) {
        language_ = seenLanguage;
    }
    return seen;
}

std::uint32_t SearchResultList::FindAnchorKey(std::uint32_t startId, const std::wstring& name) {
    const RidlObject start = dataset_->ReadObject(startId);
    if (start.IsEmpty()) {
        return MakeKey(startId, LookUpName(startId, name));
    }
    const std::uint8_t classByte = start.entry->subType;
    const std::uint32_t typeClass = start.entry->GetTypeClass();
    const std::uint32_t startArea = dataset_->GetAreaReference(startId);
    bool startHasPostal = false;
    const std::wstring startPostal = PostalOf(*dataset_, startId, startHasPostal);

    struct Item {
        std::uint32_t id;
        GeoRect bounds;
    };
    // Each reached id is expanded once; the start is checked as an anchor where it is found.
    // The neighbours of a segment come from the map tile by tile, in the order of a
    // rectangle selection.
    TiledObjects around(*dataset_, [&](const RidlObject& o) {
        return o.entry->subType == classByte && o.entry->GetTypeClass() == typeClass;
    });
    std::vector<Item> stack{{startId, start.bounds}};
    std::unordered_set<std::uint32_t> reached{startId};
    const TiledObjects::Done done = [&](std::uint32_t id) {
        return id != startId && reached.count(id) != 0;
    };
    std::vector<TiledObjects::Object> near;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const GeoRect rect{item.bounds.x0 - StreetSegmentCollector::kGrowth,
                           item.bounds.y0 - StreetSegmentCollector::kGrowth,
                           item.bounds.x1 + StreetSegmentCollector::kGrowth,
                           item.bounds.y1 + StreetSegmentCollector::kGrowth};
        around.Around(rect, done, near);
        for (const TiledObjects::Object& object : near) {
            const std::uint32_t id = object.id;
            const bool first = reached.insert(id).second;
            if (!first && id != startId) {
                continue;
            }
            const bool anchor = (object.attributes & kAnchorFlag) != 0;
            const std::int32_t j = LookUpName(id, name);
            if (j < 0) {
                continue;
            }
            if (first) {
                stack.push_back({id, object.bounds});
            }
            if (!anchor || dataset_->GetAreaReference(id) != startArea) {
                continue;
            }
            bool hasPostal = false;
            const std::wstring postal = PostalOf(*dataset_, id, hasPostal);
            if (hasPostal && postal == startPostal) {
                return MakeKey(id, j);
            }
        }
    }
    return MakeKey(startId, LookUpName(startId, name));
}

void SearchResultList::LoadNames() {
    if (IsPlainKey() || dataset_ == nullptr) {
        return;
    }
    const MapObjectEntry entry = dataset_->GetObjectEntry(ObjectId());
    std::vector<std::pair<std::wstring, std::uint16_t>> names;
    if (entry == MapObjectEntry() || !dataset_->GetNameList(entry.nameRef, names)) {
        return;
    }
    primaryName_ = names.front().first;
    const std::size_t index = key_ >> StreetKey::kNameShift;
    if (index < names.size() && !nameGiven_) {
        name_ = names[index].first;
        language_ = names[index].second;
    }
}

const std::wstring& SearchResultList::GetName() {
    if ((name_.empty() || primaryName_.empty()) && !IsPlainKey()) {
        LoadNames();
    }
    return name_;
}

const std::wstring& SearchResultList::GetPrimaryName() {
    if (primaryName_.empty() && !IsPlainKey()) {
        LoadNames();
    }
    return primaryName_;
}

std::uint16_t SearchResultList::GetLanguage() {
    if (name_.empty() && primaryName_.empty() && !IsPlainKey()) {
        LoadNames();
    }
    return language_;
}

const wchar_t* SearchResultList::GetPostalCode() {
    if (postalCode_[0] == L'@') {
        std::fill(std::begin(postalCode_), std::end(postalCode_), L'\0');
        if (dataset_ != nullptr) {
            dataset_->GetPostalCode(ObjectId(), postalCode_);
            postalCode_[16] = L'\0';
        }
    }
    return postalCode_;
}

std::uint16_t SearchResultList::GetTypeCode() {
    if (dataset_ == nullptr) {
        return 0;
    }
    return dataset_->GetObjectEntry(ObjectId()).typeCode;
}

const std::wstring& SearchResultList::GetTypeName() {
    if (typeName_.empty() && dataset_ != nullptr) {
        dataset_->GetTypeName(typeName_, GetTypeCode());
    }
    return typeName_;
}

std::uint32_t SearchResultList::AreaReference() {
    if (areaReference_ == 0 && dataset_ != nullptr) {
        areaReference_ = dataset_->GetAreaReference(ObjectId());
    }
    return areaReference_;
}

void SearchResultList::GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t kind) {
    GetName();
    out.clear();
    const std::uint32_t area = AreaReference();
    if (kind == -1 || area == kNoAreaRef || area == kNoAreaRef2 || dataset_ == nullptr) {
        out.push_back(area);
        return;
    }
    std::list<std::uint32_t> related;
    dataset_->ListAreas(related, area, kind);
    out.assign(related.begin(), related.end());
}

const std::vector<std::uint32_t>& SearchResultList::GetSegmentIds() {
    if (!segmentIds_.empty()) {
        return segmentIds_;
    }
    if (IsPlainKey() || dataset_ == nullptr || module_ == nullptr) {
        segmentIds_.push_back(ObjectId());
        return segmentIds_;
    }
    LStreetReader& streets = module_->GetLStreetReader();
    if (module_->GetResultMode() == StreetIndexModule::kResultModeCity && streets.IsOpen() &&
        streets.FindId(key_)) {
        std::vector<std::uint32_t> ids;
        if (streets.ReadIdList(key_, ids) && !ids.empty()) {
            std::sort(ids.begin(), ids.end());
            segmentIds_ = std::move(ids);
            return segmentIds_;
        }
    }
    const std::wstring name = GetName();
    StreetSegmentCollector collector(dataset_, nullptr, StreetSegmentCollector::kNoArea);
    if (!collector.Collect(ObjectId(), name, segmentIds_, module_->GetResultMode()) ||
        segmentIds_.empty()) {
        segmentIds_.assign(1, ObjectId());
    }
    return segmentIds_;
}

bool SearchResultList::GetPosition(GeoPointF& out) {
    if (dataset_ == nullptr) {
        return false;
    }
    // The points lie in the map's cache: read them under its lock.
    CriticalSectionGuard lock(GetMapDataLock());
    const RidlObject object = dataset_->ReadObject(ObjectId());
    if (object.IsEmpty() || object.points == nullptr || object.pointCount < 1) {
        return false;
    }
    const GeoPoint p = object.points[object.pointCount / 2];
    out = GeoPointF{static_cast<float>(p.x / 1e6), static_cast<float>(p.y / 1e6)};
    return true;
}

void SearchResultList::GetCrossings(std::vector<SearchResultPtr>& out) {
    out.clear();
    const std::uint16_t type = GetTypeCode();
    const std::wstring name = GetName();
    if (type < kFirstCrossingType || type > kLastCrossingType || name.empty()) {
        return;
    }
    std::vector<AddressResultItemPtr> items;
    FindCrossings(&shape_, items, name, GetSegmentIds());
    for (const AddressResultItemPtr& item : items) {
        SearchResultList* crossing =
            new (std::nothrow) SearchResultList(module_, item->GetObjectId(), item->GetStreetPart(),
                                                static_cast<std::int16_t>(language_));
        if (crossing != nullptr) {
            out.push_back(SearchResultPtr(crossing));
        }
    }
}

bool SearchResultList::HasHouseNumbers() {
    if (dataset_ == nullptr) {
        return false;
    }
    for (std::uint32_t id : GetSegmentIds()) {
        HouseNumberInfo info;
        if (dataset_->GetHouseNumberInfo(id, info)) {
            return true;
        }
    }
    return false;
}

bool SearchResultList::ContainsHouseNumber(const HouseNumber& number) {
    return FindObjectWithHouseNumber(&shape_, GetSegmentIds(), number);
}

bool SearchResultList::GetHouseNumberRanges(HouseNumberRanges& out) {
    if (dataset_ == nullptr) {
        return false;
    }
    HouseNumber lowest1{0xFFFFFFFFu, 0};
    HouseNumber lowest2{0xFFFFFFFFu, 0};
    HouseNumber highest1{0, 0};
    HouseNumber highest2{0, 0};
    bool first = true;
    std::uint32_t firstScheme = 0;
    std::uint32_t secondScheme = 0;
    auto take = [](const HouseNumberArray& numbers, HouseNumber& low, HouseNumber& high) {
        for (const HouseNumber& n : numbers) {
            if (n.value > 0 && HouseNumberLess(n, low)) {
                low = n;
            }
            if (HouseNumberGreater(n, high)) {
                high = n;
            }
        }
    };
    for (std::uint32_t id : GetSegmentIds()) {
        HouseNumberInfo info;
        if (!dataset_->GetHouseNumberInfo(id, info)) {
            continue;
        }
        if (first) {
            firstScheme = info.firstScheme;
            secondScheme = info.secondScheme;
            first = false;
        } else {
            if (info.firstScheme != firstScheme) {
                out.firstSetMixed = 1;
            }
            if (info.secondScheme != secondScheme) {
                out.secondSetMixed = 1;
            }
        }
        take(info.firstNumbers, lowest1, highest1);
        take(info.secondNumbers, lowest2, highest2);
    }
    if (HouseNumberGreater(lowest1, highest1) && HouseNumberGreater(lowest2, highest2)) {
        return false;
    }
    out.lowest1 = lowest1.value == 0xFFFFFFFFu ? 0 : lowest1.value;
    out.highest1 = highest1.value;
    out.lowest2 = lowest2.value == 0xFFFFFFFFu ? 0 : lowest2.value;
    out.highest2 = highest2.value;
    return true;
}

bool SearchResultList::GetHouseNumbers(std::vector<std::wstring>& inOut) {
    return CollectHouseNumbers(&shape_, GetSegmentIds(), inOut);
}

void SearchResultList::GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                               const HouseNumber& number) {
    LocateHouseNumber(&shape_, out, GetSegmentIds(), number, true, GetName());
}

bool SearchResultList::GetAreaNames(std::int32_t kind, std::vector<std::wstring>& out) {
    out.clear();
    if (dataset_ == nullptr) {
        return false;
    }
    MapObjectPtr object;
    dataset_->CreateMapObject(object, ObjectId());
    std::list<std::wstring> names;
    if (!object || !object->GetAreaNames(static_cast<std::uint32_t>(kind), names)) {
        return false;
    }
    out.assign(names.begin(), names.end());
    return !out.empty();
}
