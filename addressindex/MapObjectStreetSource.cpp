#include "addressindex/MapObjectStreetSource.h"

#include "addressindex/CandidateMatch.h"
#include "addressindex/StreetIndexModule.h"
#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"

#include <utility>
#include <vector>

MapObjectStreetSource::MapObjectStreetSource(StreetIndexModule* module,
                                             const SearchRequest& request)
    : StreetSource(module, StreetSegmentCollector::kNoArea, 0), request_(request) {
    if (module == nullptr || module->GetPlaceDataset() == nullptr) {
        return;
    }
    {
        CriticalSectionGuard lock(GetMapDataLock());
        objects_ = module->GetPlaceDataset()->SelectRect(request_.rectangle);
    }
    names_.clear();
    currentName_.clear();
    RestartStreetSource();
}

void MapObjectStreetSource::RestartStreetSource() {
    nameIndex_ = 0;
    seen_.clear();
    Next();
}

bool MapObjectStreetSource::AdvanceRequestCursor() {
    CriticalSectionGuard lock(GetMapDataLock());
    if (started_) {
        objects_.Advance();
    }
    started_ = true;
    for (; objects_.IsValid(); objects_.Advance()) {
        const RidlObject* object = objects_.CurrentRecord();
        if (object == nullptr ||
            !TypePasses(request_.scope, static_cast<std::int16_t>(object->entry->typeCode))) {
            continue;
        }
        objectId_ = object->id;
        objectSeen_ = seen_.count(objectId_) != 0;
        std::vector<std::pair<std::wstring, std::uint16_t>> names;
        if (object->entry->nameRef != MapObjectEntry::kNoName) {
            module_->GetPlaceDataset()->GetNameList(object->entry->nameRef, names);
        }
        for (auto& n : names) {
            names_.push_back(std::move(n.first));
        }
        return true;
    }
    return false;
}

bool MapObjectStreetSource::Next() {
    if (module_ == nullptr) {
        return false;
    }
    for (;;) {
        while (!names_.empty()) {
            std::wstring name = std::move(names_.front());
            names_.pop_front();
            const std::uint32_t index = nameIndex_++;
            if (objectSeen_ || name == currentName_) {
                continue;
            }
            currentName_ = std::move(name);
            if (currentName_.empty()) {
                continue;
            }
            // Name indexes past 14 give a plain key (see SearchResultList::MakeKey).
            const std::uint8_t keyIndex = static_cast<std::uint8_t>(index > 0xFF ? 0xFF : index);
            BuildCollected(currentName_, objectId_, keyIndex, StreetIndexModule::kResultModeArea);
            return true;
        }
        nameIndex_ = 0;
        currentName_.clear();
        if (!AdvanceRequestCursor()) {
            break;
        }
    }
    ClearCurrent();
    return false;
}
