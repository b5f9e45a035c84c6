#include "mapdata/dataset/TypeRangeSelection.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/MapObjectRef.h"

TypeRangeSelection::TypeRangeSelection(const RidlObjectCursorPtr& cursor, const Request& request)
    : cursor_(cursor), request_(request) {
    Position();
}

bool TypeRangeSelection::IsValid() const {
    // Index below the count, which is 0 for an empty cursor or one whose level closed.
    return !cursor_.IsEmpty() && index_ < cursor_->GetCount();
}

void TypeRangeSelection::Position() {
    CriticalSectionGuard lock(GetMapDataLock());
    const auto low = static_cast<std::uint32_t>(request_.minType);
    const auto high = static_cast<std::uint32_t>(request_.maxType);
    while (IsValid()) {
        record_ = cursor_->GetObject(index_);
        if (record_ != nullptr) {
            const std::uint32_t type = record_->entry->typeCode;
            if (low <= type && type < high && record_->bounds.Intersects(request_.rect)) {
                break;
            }
        }
        ++index_;
    }
    if (IsValid()) {
        entry_ = *record_->entry;
        current_ = IMapObjectPtr(new (std::nothrow) MapObjectRef(record_));
    } else {
        record_ = nullptr;
        entry_ = MapObjectEntry();
        current_.release();
    }
}

void TypeRangeSelection::Advance() {
    ++index_;
    Position();
}
