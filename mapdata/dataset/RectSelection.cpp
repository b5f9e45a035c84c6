#include "mapdata/dataset/RectSelection.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/MapObjectRef.h"

RectSelection::RectSelection(const RidlObjectCursorPtr& cursor, const GeoRect& rect)
    : cursor_(cursor), rect_(rect) {
    if (!cursor_.IsEmpty() && cursor_->GetCount() != 0) {
        Position();
    }
}

bool RectSelection::IsValid() const {
    // Index below the count, which is 0 for an empty cursor or one whose level closed.
    return !cursor_.IsEmpty() && index_ < cursor_->GetCount();
}

void RectSelection::Position() {
    CriticalSectionGuard lock(GetMapDataLock());
    while (IsValid()) {
        // An object that cannot be read is passed over like one outside the rectangle.
        record_ = cursor_->GetObject(index_);
        if (record_ != nullptr && record_->bounds.Intersects(rect_)) {
            break;
        }
        ++index_;
    }
    if (IsValid()) {
        current_ = IMapObjectPtr(new (std::nothrow) MapObjectRef(record_));
    } else {
        record_ = nullptr;
        current_.release();
    }
}

void RectSelection::Advance() {
    ++index_;
    Position();
}

const MapObjectEntry& RectSelection::CurrentEntry() const {
    return IsValid() && record_ != nullptr ? *record_->entry : emptyEntry_;
}
