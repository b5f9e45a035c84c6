#pragma once
// An iterator over the map objects of a query, each handed out as a full MapObject.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/dataset/MapObject.h"

class IMapObjectIterator {
public:
    virtual ~IMapObjectIterator() = default;
    // Advances; answers IsValid.
    virtual bool Next() = 0;
    // A counted copy of the current object; empty past the end.
    virtual void Current(MapObjectPtr& out) = 0;
    virtual bool IsValid() = 0;
};

using IMapObjectIteratorPtr = vexo::RefCntPtr<IMapObjectIterator, vexo::MTModel>;
