#include "addressindex/NameResultList.h"

#include "addressindex/SearchResultList.h"
#include "addressindex/StreetIndexModule.h"
#include "addressindex/StreetSegmentCollector.h"
#include "framework/geo/HouseNumberInfo.h"
#include "mapdata/address/CrossingSearch.h"
#include "mapdata/address/HouseNumberPlacement.h"
#include "mapdata/dataset/MapDataset.h"

#include <algorithm>
#include <cwctype>
#include <new>
#include <set>

namespace {

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(static_cast<wint_t>(x)) ==
                      std::towupper(static_cast<wint_t>(y));
           });
}

} // namespace

NameResultList::NameResultList(StreetIndexModule* module, const std::wstring& name,
                               std::uint32_t firstId)
    : NameResultList(module, name, std::vector<std::uint32_t>{firstId}, std::wstring(), kNoArea) {}

NameResultList::NameResultList(StreetIndexModule* module, const std::wstring& name,
                               const std::vector<std::uint32_t>& ids, std::uint32_t areaId)
    : NameResultList(module, name, ids, std::wstring(), areaId) {}

NameResultList::NameResultList(StreetIndexModule* module, const std::wstring& name,
                               const std::vector<std::uint32_t>& ids,
                               const std::wstring& postalCodeFilter, std::uint32_t areaId)
    : module_(module),
      dataset_(module != nullptr ? module->GetPlaceDataset() : nullptr), shape_{dataset_, 1},
      name_(name), startIds_(ids), postalCodeFilter_(postalCodeFilter), areaId_(areaId) {}

void NameResultList::AddStartId(std::uint32_t id) {
    if (std::find(startIds_.begin(), startIds_.end(), id) == startIds_.end()) {
        startIds_.push_back(id);
    }
}

const std::vector<std::uint32_t>& NameResultList::GetStartIds() {
    if (dirty_ && startIds_.size() > 1) {
        GetSegmentIds();
    }
    return startIds_;
}

const std::vector<std::uint32_t>& NameResultList::GetSegmentIds() {
    if (!dirty_) {
        return segmentIds_;
    }
    dirty_ = 0;
    if (module_ == nullptr || dataset_ == nullptr) {
        return segmentIds_;
    }
    // A search bound to a city or postal code loaded the city's street file key.
    LStreetReader& streets = module_->GetLStreetReader();
    if (module_->GetResultMode() != StreetIndexModule::kResultModeArea &&
        streets.FindName(name_, false)) {
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> full;
        if (streets.ReadNameIds(name_, first, full)) {
            startIds_ = std::move(first);
            segmentIds_ = std::move(full);
            return segmentIds_;
        }
    }
    // Only label parts after a tilde: the street's own name, not an alternative one.
    const std::wstring marked = L"~" + name_;
    StreetSegmentCollector collector(dataset_, nullptr, areaId_);
    std::set<std::uint32_t> reached;
    std::set<std::uint32_t> kept;
    for (std::uint32_t start : startIds_) {
        if (reached.count(start) != 0) {
            continue;
        }
        kept.insert(start);
        std::vector<std::uint32_t> ids;
        collector.Collect(start, marked, ids, module_->GetResultMode());
        reached.insert(ids.begin(), ids.end());
    }
    if (kept.size() != startIds_.size()) {
        startIds_.assign(kept.begin(), kept.end());
    }
    for (std::uint32_t id : reached) {
        if (postalCodeFilter_.empty()) {
            segmentIds_.push_back(id);
            continue;
        }
        MapDataset::PostalCodeBuffer code = {};
        if (dataset_->GetPostalCode(id, code) &&
            EqualIgnoringCase(
                std::wstring(code, std::find(code, code + MapDataset::kPostalCodeLength, L'\0')),
                postalCodeFilter_)) {
            segmentIds_.push_back(id);
        }
    }
    return segmentIds_;
}

bool NameResultList::HasHouseNumbers() {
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

bool NameResultList::GetHouseNumbers(std::vector<std::wstring>& inOut) {
    return CollectHouseNumbers(&shape_, GetSegmentIds(), inOut);
}

bool NameResultList::ContainsHouseNumber(const HouseNumber& number) {
    return FindObjectWithHouseNumber(&shape_, GetSegmentIds(), number);
}

void NameResultList::GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                             const HouseNumber& number) {
    LocateHouseNumber(&shape_, out, GetSegmentIds(), number, false, name_);
}

void NameResultList::GetCrossings(std::vector<SearchResultPtr>& out) {
    out.clear();
    std::vector<AddressResultItemPtr> items;
    FindCrossings(&shape_, items, name_, GetSegmentIds());
    for (const AddressResultItemPtr& item : items) {
        SearchResultList* crossing = new (std::nothrow)
            SearchResultList(module_, item->GetObjectId(), item->GetStreetPart(), -1);
        if (crossing != nullptr) {
            out.push_back(SearchResultPtr(crossing));
        }
    }
}
