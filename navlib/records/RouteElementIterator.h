#pragma once
// A walk over the elements of a route, one element at a time.

#include "navlib/records/RouteElement.h"

class RouteElementIterator {
public:
    virtual ~RouteElementIterator() = default;

    // Moves to the next element; false when the walk has left the elements.
    virtual bool Next() = 0;
    // The current element; an element whose fields are all zero while the walk is not on one.
    // Never null.
    virtual const RouteElement* GetCurrent() = 0;
    virtual bool IsValid() = 0;
};
