#include "routing/RouteSegments.h"

#include "routing/RouteSegmentCursor.h"

#include <new>

namespace {

// The iterator of a segment source without a route.
class NoSegments : public IRouteSegmentIterator {
public:
    bool IsValid() override { return false; }
    void Next() override {}
    void GetShapePoints(std::vector<GeoPointF>& out) override { out.clear(); }
};

} // namespace

void RouteSegments::GetSegmentIterator(RouteSegmentIteratorPtr& out) {
    if (route_) {
        out = RouteSegmentIteratorPtr(new (std::nothrow) RouteSegmentCursor(*route_));
    } else {
        out = RouteSegmentIteratorPtr(new (std::nothrow) NoSegments());
    }
}
