#include "positioning/RouteSegmentArea.h"

#include "framework/core/CriticalSectionGuard.h"
#include "navlib/records/RouteElement.h"
#include "navlib/records/TaggedGeoPointF.h"

#include <limits>
#include <vector>

void RouteSegmentArea::LoadRoute(const RoutePtr& route) {
    CriticalSectionGuard guard(lock_);
    Clear();
    SetDestination(SegmentRef());
    if (!route) {
        return;
    }
    std::vector<GeoPointF> shape;
    for (Route* r = route.get(); r->IsValid(); r->Next()) {
        const RouteElement* element = r->GetCurrent();
        if (element == nullptr || element->linkId > static_cast<std::uint32_t>(
                                                        std::numeric_limits<std::int32_t>::max())) {
            continue;
        }
        TaggedGeoPointF point;
        point.x = element->startPoint.x;
        point.y = element->startPoint.y;
        point.tag = element->linkId;
        shape.clear();
        if (!r->GetShapeOf(point, shape)) {
            continue;
        }
        const auto id = static_cast<std::int32_t>(element->linkId);
        const std::int32_t oneWay = SegmentRef::OneWayCodeOf(element->attributes);
        for (size_t k = 1; k < shape.size(); ++k) {
            Segments().emplace_back(id, shape[k - 1], shape[k], oneWay);
        }
    }
    if (!Segments().empty()) {
        SetDestination(Segments().back());
    }
}
