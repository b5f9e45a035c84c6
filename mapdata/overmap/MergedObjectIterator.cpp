#include "mapdata/overmap/MergedObjectIterator.h"

#include "mapdata/overmap/OverlayMapObject.h"

#include <new>

MergedObjectIterator::MergedObjectIterator(const IMapObjectIteratorPtr& base) : base_(base) {}

void MergedObjectIterator::AddOverlay(const IMapObjectIteratorPtr& iterator, OvermapEngine* engine,
                                      std::uint32_t index) {
    overlays_.push_back(Overlay{iterator, engine, index});
}

bool MergedObjectIterator::BaseValid() {
    return !base_.IsEmpty() && base_->IsValid();
}

void MergedObjectIterator::TakeOverlayFrom(std::size_t from) {
    current_.release();
    for (position_ = from; position_ < overlays_.size(); ++position_) {
        Overlay& o = overlays_[position_];
        if (o.iterator.IsEmpty() || !o.iterator->IsValid())
            continue;
        MapObjectPtr inner;
        o.iterator->Current(inner);
        if (!inner.IsEmpty())
            current_ = MapObjectPtr(new (std::nothrow) OverlayMapObject(inner, o.engine, o.index));
        return;
    }
}

void MergedObjectIterator::Start() {
    if (BaseValid()) {
        base_->Current(current_);
        return;
    }
    TakeOverlayFrom(0);
}

bool MergedObjectIterator::Next() {
    if (BaseValid()) {
        base_->Next();
        Start();
        return IsValid();
    }
    if (position_ < overlays_.size()) {
        Overlay& o = overlays_[position_];
        if (!o.iterator.IsEmpty() && o.iterator->IsValid() && o.iterator->Next())
            TakeOverlayFrom(position_);
        else
            TakeOverlayFrom(position_ + 1);
    } else {
        current_.release();
    }
    return IsValid();
}

void MergedObjectIterator::Current(MapObjectPtr& out) {
    out = current_;
}

bool MergedObjectIterator::IsValid() {
    return !current_.IsEmpty();
}
