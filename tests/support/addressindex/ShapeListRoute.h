#pragma once
// A route made of given segment shapes, in place of the routing engine's route object.
// It counts how many iterators it handed out, so a test can see the route was read once.

#include "addressindex/IRoute.h"

#include <vector>

class ShapeListRoute : public IRoute {
public:
    explicit ShapeListRoute(std::vector<std::vector<GeoPointF>> shapes);
    void GetSegmentIterator(RouteSegmentIteratorPtr& out) override;
    int IteratorsMade() const { return iteratorsMade_; }

private:
    std::vector<std::vector<GeoPointF>> shapes_;
    int iteratorsMade_ = 0;
};
