#include "addressindex/RectStreetSource.h"

#include "addressindex/NamedEntryOrdering.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/address/NamedObjects.h"
#include "mapdata/cache/MapDataLock.h"

#include <algorithm>
#include <utility>

std::shared_ptr<const StreetSet> RectStreetSource::RefreshCandidates(StreetIndexModule& module,
                                                                     const SearchRequest& request) {
    CriticalSectionGuard lock(GetMapDataLock());
    std::shared_ptr<const StreetSet> held = module.ShareStreetSet();
    const std::uint8_t around = request.aroundPoint != 0 ? 1 : 0;
    const bool same =
        held->rectangle == request.rectangle && held->aroundPoint == around && held->poiValid == 0;
    if (same && held->sorted) {
        return held;
    }
    held.reset(); // the module's set is changed in place unless a source holds it
    StreetSet& set = module.StreetSetToChange();
    if (!same) {
        NamedObjectList list;
        if (module.GetPlaceDataset() != nullptr) {
            CollectNamedObjects(*module.GetPlaceDataset(), list, request);
        }
        set.Clear();
        set.streets = std::move(list.names);
        set.rectangle = request.rectangle;
        set.smallestId = list.lowestObjectId;
        set.largestId = list.highestObjectId;
        set.aroundPoint = around;
    }
    set.SortAndIndex();
    return module.ShareStreetSet();
}

RectStreetSource::RectStreetSource(StreetIndexModule* module, const SearchRequest& request)
    : StreetSource(module, StreetSegmentCollector::kNoArea, 0) {
    if (module == nullptr) {
        return;
    }
    streets_ = RefreshCandidates(*module, request);
    SearchRequest classifying = request;
    if (request.scope.flags[SearchScope::kFlagNearestFirst] != 0) {
        classes_.ClassifyNearestFirst(classifying, streets_->streets);
    } else {
        classes_.Classify(classifying, streets_->streets, &streets_->prefixes);
    }
    Next();
}

bool RectStreetSource::Next() {
    std::wstring name;
    std::uint32_t id = 0;
    std::uint8_t nameIndex = 0;
    do {
        if (!classes_.Pop(name, id, &nameIndex)) {
            ClearCurrent();
            return false;
        }
    } while (seen_.count(id) != 0);
    if (classes_.NextHasSameName(name)) {
        BuildCollected(name, id, nameIndex, module_->GetResultMode());
    } else {
        BuildByKey(name, id, nameIndex);
    }
    return true;
}
