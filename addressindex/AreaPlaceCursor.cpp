#include "addressindex/AreaPlaceCursor.h"

#include "addressindex/AddressTables.h"
#include "mapdata/dataset/MapDataset.h"

AreaPlaceCursor::AreaPlaceCursor(AddressTables& tables, MapDataset* dataset, const GeoRect& rect)
    : tables_(tables), dataset_(dataset), rect_(rect) {
    if (dataset_ != nullptr) {
        walker_ = dataset_->SelectRect(rect_);
    }
    SkipAndLoad();
}

void AreaPlaceCursor::SkipAndLoad() {
    currentPlace = PlaceRecordPtr();
    for (; walker_.IsValid(); walker_.Advance()) {
        const RidlObject* object = walker_.CurrentRecord();
        if (object != nullptr && object->entry != nullptr &&
            object->entry->typeCode >= kFirstPlaceType &&
            object->entry->typeCode <= kLastPlaceType && object->bounds.Intersects(rect_)) {
            tables_.GetPlace(currentPlace, object->id, 0, dataset_);
            return;
        }
    }
}

bool AreaPlaceCursor::Next() {
    if (!walker_.IsValid()) {
        return false;
    }
    ++position_;
    walker_.Advance();
    SkipAndLoad();
    return walker_.IsValid();
}
