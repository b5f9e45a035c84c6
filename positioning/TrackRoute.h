#pragma once
// What the GPS track writer needs of one route result: the route's elements from its
// start, walked with the route's cursor. The navigation side implements it over its
// route results.

#include "positioning/TrackElement.h"

#include <vector>

class TrackRoute {
public:
    virtual ~TrackRoute() = default;
    // The elements in route order; false when the result has no route geometry or the
    // cursor turned invalid while an element was read.
    virtual bool Elements(std::vector<TrackElement>& elements) const = 0;
};
