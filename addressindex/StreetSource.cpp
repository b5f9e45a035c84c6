#include "addressindex/StreetSource.h"

#include "addressindex/SearchResultList.h"
#include "addressindex/StreetIndexModule.h"

#include <new>
#include <utility>
#include <vector>

StreetSource::StreetSource(StreetIndexModule* module, std::uint32_t areaId, std::uint8_t mode)
    : module_(module),
      collector_(module != nullptr ? module->GetPlaceDataset() : nullptr, &seen_, areaId),
      mode_(mode) {}

void StreetSource::BuildByKey(const std::wstring& name, std::uint32_t objectId,
                              std::uint8_t nameIndex) {
    ClearCurrent();
    SearchResultList* street = new (std::nothrow) SearchResultList(
        module_, SearchResultList::MakeKey(objectId, nameIndex), SearchResultList::kAnyLanguage);
    if (street == nullptr) {
        return;
    }
    street->SetName(name);
    current_ = SearchResultPtr(street);
}

void StreetSource::BuildCollected(const std::wstring& name, std::uint32_t objectId,
                                  std::uint8_t nameIndex, std::uint32_t resultMode) {
    BuildByKey(name, objectId, nameIndex);
    SearchResultList* street = static_cast<SearchResultList*>(current_.get());
    if (street == nullptr) {
        return;
    }
    std::vector<std::uint32_t> ids;
    if (collector_.Collect(objectId, name, ids, resultMode) && !ids.empty()) {
        street->SetSegmentIds(std::move(ids));
    }
    seen_.insert(objectId);
}
