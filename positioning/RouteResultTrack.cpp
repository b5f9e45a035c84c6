#include "positioning/RouteResultTrack.h"

bool RouteResultTrack::Elements(std::vector<TrackElement>& elements) const {
    elements.clear();
    RoutePtr route = result_.getRouteGeometry();
    if (!route) {
        return false;
    }
    while (route->IsValid()) {
        const RouteElement* current = route->GetCurrent();
        if (!route->IsValid()) {
            return false;
        }
        TrackElement element;
        element.length = current->length;
        const TaggedGeoPointF start{current->startPoint.x, current->startPoint.y, current->linkId};
        route->GetShapeOf(start, element.shape);
        elements.push_back(std::move(element));
        route->Next();
    }
    return true;
}
