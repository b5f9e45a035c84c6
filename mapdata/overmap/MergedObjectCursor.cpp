#include "mapdata/overmap/MergedObjectCursor.h"

#include "mapdata/overmap/OverlayIds.h"

MergedObjectCursor::MergedObjectCursor(const IMapObjectCursorPtr& base) : base_(base) {}

void MergedObjectCursor::AddOverlay(const IMapObjectCursorPtr& cursor, std::uint32_t index) {
    overlays_.push_back(Overlay{cursor, index});
}

bool MergedObjectCursor::BaseValid() {
    return !base_.IsEmpty() && base_->IsValid();
}

void MergedObjectCursor::TakeOverlayFrom(std::size_t from) {
    onBase_ = false;
    currentId_ = kNoId;
    for (position_ = from; position_ < overlays_.size(); ++position_) {
        Overlay& o = overlays_[position_];
        if (!o.cursor.IsEmpty() && o.cursor->IsValid()) {
            currentId_ = OverlayIds::Tag(o.cursor->GetCurrentId(), o.index);
            return;
        }
    }
}

void MergedObjectCursor::Start() {
    if (BaseValid()) {
        onBase_ = true;
        currentId_ = base_->GetCurrentId();
        return;
    }
    TakeOverlayFrom(0);
}

bool MergedObjectCursor::Next() {
    if (BaseValid()) {
        base_->Next();
        Start();
        return IsValid();
    }
    if (position_ < overlays_.size()) {
        Overlay& o = overlays_[position_];
        if (!o.cursor.IsEmpty() && o.cursor->IsValid() && o.cursor->Next())
            TakeOverlayFrom(position_);
        else
            TakeOverlayFrom(position_ + 1);
    } else {
        currentId_ = kNoId;
    }
    return IsValid();
}

IMapObjectCursor* MergedObjectCursor::CurrentCursor() {
    if (onBase_ && BaseValid())
        return base_.get();
    if (position_ < overlays_.size() && !overlays_[position_].cursor.IsEmpty())
        return overlays_[position_].cursor.get();
    return nullptr;
}

void MergedObjectCursor::Advance() {
    if (IMapObjectCursor* c = CurrentCursor())
        c->Advance();
}

std::uint8_t MergedObjectCursor::GetSubType() {
    IMapObjectCursor* c = CurrentCursor();
    return c != nullptr ? c->GetSubType() : 0;
}
std::uint32_t MergedObjectCursor::GetTypeClass() {
    IMapObjectCursor* c = CurrentCursor();
    return c != nullptr ? c->GetTypeClass() : 0;
}
void MergedObjectCursor::GetBounds(GeoRectF& out) {
    if (IMapObjectCursor* c = CurrentCursor())
        c->GetBounds(out);
    else
        out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
}
std::int16_t MergedObjectCursor::GetPointCount() {
    IMapObjectCursor* c = CurrentCursor();
    return c != nullptr ? c->GetPointCount() : 0;
}
void MergedObjectCursor::GetPoint(GeoPointF& out, std::uint32_t i) {
    if (IMapObjectCursor* c = CurrentCursor())
        c->GetPoint(out, i);
}
std::uint16_t MergedObjectCursor::GetTypeCode() {
    IMapObjectCursor* c = CurrentCursor();
    return c != nullptr ? c->GetTypeCode() : 0;
}
void MergedObjectCursor::GetAttributes(ObjectAttributes& out) {
    if (IMapObjectCursor* c = CurrentCursor())
        c->GetAttributes(out);
    else
        out = 0;
}
