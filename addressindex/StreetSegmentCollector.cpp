#include "addressindex/StreetSegmentCollector.h"

#include "addressindex/detail/TiledObjects.h"
#include "mapdata/dataset/MapDataset.h"

#include <algorithm>
#include <list>
#include <unordered_set>

namespace {

constexpr wchar_t kTilde = L'~';
// Area kinds whose areas a street shares with its segments.
constexpr std::int32_t kStreetAreaKinds[] = {2, 20};
constexpr std::uint32_t kLineClass = 1;

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\' || c == L'~';
}

GeoRect Grown(const GeoRect& r) {
    using C = StreetSegmentCollector;
    return GeoRect{r.x0 - C::kGrowth, r.y0 - C::kGrowth, r.x1 + C::kGrowth, r.y1 + C::kGrowth};
}

} // namespace

StreetSegmentCollector::StreetSegmentCollector(MapDataset* dataset,
                                               std::set<std::uint32_t>* secondIds,
                                               std::uint32_t areaId)
    : dataset_(dataset), secondIds_(secondIds), areaId_(areaId) {}

bool StreetSegmentCollector::LabelHoldsPart(const std::wstring& label, const std::wstring& name) {
    const bool tilde = !name.empty() && name[0] == kTilde;
    const std::size_t proper = tilde ? name.size() - 1 : name.size();
    if (name.empty() || proper == 0) {
        return false;
    }
    std::size_t from = 0;
    for (std::size_t p = label.find(name, from); p != std::wstring::npos;
         p = label.find(name, from)) {
        const std::size_t q = tilde ? p + 1 : p;
        const std::size_t end = q + proper;
        const bool startsPart = q == 0 || IsSeparator(label[q - 1]);
        const bool endsPart = end == label.size() || IsSeparator(label[end]);
        if (startsPart && endsPart) {
            return true;
        }
        from = q + proper;
    }
    return false;
}

bool StreetSegmentCollector::FindLabelPart(const RidlObject& object,
                                           const std::wstring& name) const {
    if (dataset_ == nullptr || object.entry == nullptr ||
        object.entry->nameRef == MapObjectEntry::kNoName) {
        return false;
    }
    std::wstring label;
    if (!dataset_->GetObjectName(object.entry->nameRef, label)) {
        return false;
    }
    return LabelHoldsPart(label, name);
}

bool StreetSegmentCollector::Collect(std::uint32_t startId, const std::wstring& name,
                                     std::vector<std::uint32_t>& out, std::uint32_t resultMode) {
    if (name.empty()) {
        return false;
    }
    out.clear();
    if (dataset_ == nullptr) {
        return false;
    }
    const RidlObject start = dataset_->ReadObject(startId);
    if (start.IsEmpty() || !FindLabelPart(start, name)) {
        return false;
    }
    if (start.entry->GetTypeClass() != kLineClass) {
        out.push_back(startId);
        return true;
    }
    name_ = name;
    found_.clear();
    classByte_ = start.entry->subType;
    std::vector<Item> stack{{startId, start.bounds}};
    Walk(stack, resultMode);
    out.assign(found_.begin(), found_.end());
    return true;
}

std::set<std::uint32_t> StreetSegmentCollector::RelatedAreas(std::uint32_t areaRef) const {
    std::set<std::uint32_t> areas;
    for (std::int32_t kind : kStreetAreaKinds) {
        std::list<std::uint32_t> related;
        dataset_->ListAreas(related, areaRef, kind);
        for (std::uint32_t a : related) {
            if (a != kNoArea) {
                areas.insert(a);
            }
        }
    }
    return areas;
}

bool StreetSegmentCollector::PostalCode(std::uint32_t id, std::wstring& out) const {
    MapDataset::PostalCodeBuffer code = {};
    out.clear();
    if (!dataset_->GetPostalCode(id, code)) {
        return false;
    }
    out.assign(code, std::find(code, code + MapDataset::kPostalCodeLength, L'\0'));
    return true;
}

void StreetSegmentCollector::Walk(std::vector<Item>& stack, std::uint32_t resultMode) {
    const std::uint32_t startId = stack.back().id;
    const std::uint32_t startArea = dataset_->GetAreaReference(startId);
    std::wstring startPostal;
    const bool startHasPostal = PostalCode(startId, startPostal);

    bool checkAreas = false;
    bool checkPostal = false;
    std::vector<std::uint32_t> fixedAreas;
    std::set<std::uint32_t> startAreas;
    if (areaId_ != kNoArea) {
        dataset_->GetAreaChain(areaId_, fixedAreas);
        fixedAreas.push_back(areaId_);
        std::sort(fixedAreas.begin(), fixedAreas.end());
        checkPostal = resultMode == 3;
    } else if (resultMode != 0) {
        checkAreas = resultMode == 1 || resultMode == 3;
        checkPostal = resultMode == 2 || resultMode == 3;
        if (checkAreas) {
            startAreas = RelatedAreas(startArea);
        }
    }
    auto samePostal = [&](std::uint32_t id) {
        std::wstring code;
        return PostalCode(id, code) && startHasPostal && code == startPostal;
    };

    // Whether an object joins depends on the start alone, not on the segment that reached
    // it, so each object is examined once.
    auto joins = [&](const RidlObject& object) {
        if (object.entry == nullptr || object.entry->subType != classByte_ ||
            object.entry->typeCode > kLastStreetType || !FindLabelPart(object, name_)) {
            return false;
        }
        if (areaId_ == kNoArea && resultMode == 0) {
            return true;
        }
        const std::uint32_t area = dataset_->GetAreaReference(object.id);
        if (areaId_ != kNoArea) {
            return std::binary_search(fixedAreas.begin(), fixedAreas.end(), area) &&
                   (!checkPostal || samePostal(object.id));
        }
        if (!checkAreas) {
            return samePostal(object.id);
        }
        bool shared = false;
        for (std::uint32_t a : RelatedAreas(area)) {
            shared = shared || startAreas.count(a) != 0;
        }
        return shared && (!checkPostal || samePostal(object.id));
    };
    TiledObjects around(*dataset_, joins);
    std::unordered_set<std::uint32_t> taken;
    auto take = [&](std::uint32_t id) {
        taken.insert(id);
        if (found_.insert(id).second && secondIds_ != nullptr) {
            secondIds_->insert(id);
        }
    };
    take(startId);
    const TiledObjects::Done done = [&taken](std::uint32_t id) { return taken.count(id) != 0; };
    std::vector<TiledObjects::Object> near;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        // One that joins is taken when it is reached, so it is expanded once.
        around.Around(Grown(item.bounds), done, near);
        for (const TiledObjects::Object& o : near) {
            take(o.id);
            stack.push_back({o.id, o.bounds});
        }
    }
}
