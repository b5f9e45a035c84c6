#include "maprender/TypedObjectCursor.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/database/RidlObject.h"
#include "mapdata/database/RidlObjectCursor.h"
#include "mapdata/dataset/MapObjectRecord.h"
#include "mapdata/dataset/RectSelection.h"

TypedObjectCursor::TypedObjectCursor(MapDataset& dataset, const GeoRect& rect, std::uint8_t type)
    : objects_(dataset.SelectRect(rect).Cursor()), rect_(rect), type_(type) {
    if (HasMore())
        FindNext();
}

bool TypedObjectCursor::HasMore() const {
    return !objects_.IsEmpty() && objects_->GetCount() > 0 && index < objects_->GetCount();
}

void TypedObjectCursor::FindNext() {
    CriticalSectionGuard lock(GetMapDataLock());
    current_ = {};
    for (; !objects_.IsEmpty() && index < objects_->GetCount(); ++index) {
        const RidlObject* object = objects_->GetObject(index);
        if (object == nullptr || object->entry == nullptr || object->entry->subType != type_)
            continue;
        const GeoRect& b = object->bounds;
        if (rect_.x0 <= b.x1 && rect_.x1 >= b.x0 && rect_.y0 <= b.y1 && rect_.y1 >= b.y0) {
            current_ = MapObjectRecord::Create(*object);
            return;
        }
    }
}
