#pragma once
// The segments of the active route, in travel order, and the route's last segment as its
// destination. Loading replaces them under the area's own lock, because the route can be
// replaced from another call path than the one that matches fixes.

#include "framework/core/CountedCriticalSection.h"
#include "navlib/records/Route.h"
#include "positioning/SegmentArea.h"

class MetricFrame;

class RouteSegmentArea : public SegmentArea {
public:
    explicit RouteSegmentArea(const MetricFrame& frame) : SegmentArea(frame) {}

    // Walks the route from its current element: every pair of consecutive shape points of
    // every element becomes a segment with the element's link id and one-way code. The
    // destination becomes the last segment (none without one). A null route leaves the area
    // empty and without destination.
    void LoadRoute(const RoutePtr& route);

    CountedCriticalSection& Lock() { return lock_; }

private:
    CountedCriticalSection lock_;
};
