#pragma once
// The iterators of a query: a selection and its current object as a full MapObject,
// built under the map-data lock from a copy of the current record.

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/cache/MapDataLock.h"
#include "mapdata/dataset/DatasetLink.h"
#include "mapdata/dataset/IMapObjectIterator.h"
#include "mapdata/dataset/RectSelection.h"
#include "mapdata/dataset/TypeRangeSelection.h"

#include <new>

template <class Selection> class SelectionIterator : public IMapObjectIterator {
public:
    SelectionIterator(const Selection& selection, const DatasetLinkPtr& link)
        : selection_(selection), link_(link) {
        Build();
    }

    bool Next() override {
        selection_.Advance();
        Build();
        return IsValid();
    }
    void Current(MapObjectPtr& out) override { out = current_; }
    bool IsValid() override { return selection_.IsValid(); }

private:
    void Build() {
        CriticalSectionGuard lock(GetMapDataLock());
        const RidlObject* record = selection_.CurrentRecord();
        if (record != nullptr) {
            current_ = MapObjectPtr(new (std::nothrow) MapObject(*record, link_, record->id));
        } else {
            current_.release();
        }
    }

    Selection selection_;
    DatasetLinkPtr link_;
    MapObjectPtr current_;
};

using RectIterator = SelectionIterator<RectSelection>;
using TypeRangeIterator = SelectionIterator<TypeRangeSelection>;
