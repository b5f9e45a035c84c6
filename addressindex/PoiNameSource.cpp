#include "addressindex/PoiNameSource.h"

#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/SearchResultList.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/address/NamedObjects.h"
#include "mapdata/cache/MapDataLock.h"

#include <new>
#include <utility>

std::shared_ptr<const StreetSet> PoiNameSource::RefreshCandidates(StreetIndexModule& module,
                                                                  const RecordIterator& first,
                                                                  const SearchRequest& request,
                                                                  std::uint16_t country) {
    CriticalSectionGuard lock(GetMapDataLock());
    {
        std::shared_ptr<const StreetSet> held = module.ShareStreetSet();
        if (held->poiValid != 0 && held->country == country) {
            return held;
        }
    }
    StreetSet& set = module.StreetSetToChange();
    NamedObjectList list;
    if (module.GetPlaceDataset() != nullptr) {
        CollectNamedObjectsFromIndex(*module.GetPlaceDataset(), list, first, request.rectangle,
                                     country);
    }
    set.Clear();
    set.streets = std::move(list.names);
    set.rectangle = request.rectangle;
    set.smallestId = list.lowestObjectId;
    set.largestId = list.highestObjectId;
    set.poiValid = 1;
    set.country = country;
    SortPoiCandidates(set.streets);
    set.IndexPrefixes();
    return module.ShareStreetSet();
}

PoiNameSource::PoiNameSource(StreetIndexModule* module, const RecordIterator& first,
                             const SearchRequest& request, std::uint16_t country)
    : module_(module) {
    if (module == nullptr) {
        return;
    }
    streets_ = RefreshCandidates(*module, first, request, country);
    SearchRequest classifying = request;
    classes_.Classify(classifying, streets_->streets, &streets_->prefixes);
    Next();
}

bool PoiNameSource::Next() {
    std::wstring name;
    std::uint32_t id = 0;
    if (!classes_.Pop(name, id)) {
        current_ = SearchResultPtr();
        return false;
    }
    SearchResultList* poi = new (std::nothrow) SearchResultList(
        module_, id, name, static_cast<std::int16_t>(SearchResultList::kAnyLanguage));
    current_ = poi != nullptr ? SearchResultPtr(poi) : SearchResultPtr();
    return true;
}
