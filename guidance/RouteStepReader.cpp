#include "guidance/RouteStepReader.h"

#include "guidance/ManoeuvreFinder.h"

#include <list>

namespace {

// One-way code of the element's second flag byte: 1 only along the link, 3 only against it.
bool IsOneWay(const RouteElement& element) {
    const std::uint8_t code = element.flags[1] & 3u;
    return code == 1 || code == 3;
}

// The heading a junction link's shape leaves the junction with; false without a shape.
bool LeavingHeading(Route& route, const JunctionLink& link, float& out) {
    std::vector<GeoPointF> shape;
    if (!route.GetShapeOf(link.point, shape)) {
        return false;
    }
    for (std::size_t k = 1; k < shape.size(); ++k) {
        if (shape[k].x != shape[0].x || shape[k].y != shape[0].y) {
            out = ManoeuvreFinder::Heading(shape[0], shape[k]);
            return true;
        }
    }
    return false;
}

} // namespace

RouteSteps RouteStepReader::Read(const RoutePtr& route, IStreetNames* names) {
    RouteSteps result;
    if (!route) {
        return result;
    }
    RoutePtr cursor = route->NewFromStart();
    if (!cursor) {
        return result;
    }
    std::list<JunctionLink> allowed;
    std::list<JunctionLink> forbidden;
    std::uint32_t arriving = 0;
    while (cursor->IsValid()) {
        const RouteElement& element = *cursor->GetCurrent();
        RouteStep step;
        step.start = element.startPoint;
        step.linkId = element.linkId;
        step.length = element.length;
        step.travelTime = element.travelTime;
        step.oneWay = IsOneWay(element);
        step.shape = element.shape;
        cursor->GetJunctionLinks(allowed, forbidden);
        // The roads the route arrives and leaves by are no other roads, whichever of their two
        // link ids the junction lists carry them under.
        auto other = [&](const JunctionLink& link) {
            return !ManoeuvreFinder::SameRoad(link.point.tag, element.linkId) &&
                   !ManoeuvreFinder::SameRoad(link.point.tag, arriving);
        };
        float heading = 0.0f;
        for (const JunctionLink& link : allowed) {
            if (other(link)) {
                ++step.allowedRoads;
                if (LeavingHeading(*cursor, link, heading)) {
                    step.allowedHeadings.push_back(heading);
                }
            }
        }
        for (const JunctionLink& link : forbidden) {
            if (other(link)) {
                ++step.forbiddenRoads;
                if (LeavingHeading(*cursor, link, heading)) {
                    step.forbiddenHeadings.push_back(heading);
                }
            }
        }
        arriving = element.linkId;
        if (names != nullptr) {
            names->GetStreetName(element.linkId, step.streetName);
        }
        result.steps.push_back(std::move(step));
        cursor->Next();
    }
    // The last element's shape ends at the target; without a shape its start stands in.
    if (!result.steps.empty()) {
        const RouteStep& last = result.steps.back();
        result.target = last.shape.empty() ? last.start : last.shape.back();
    }
    return result;
}

RoutePtr RouteStepReader::CursorAt(const RoutePtr& route, std::size_t index) {
    if (!route) {
        return RoutePtr();
    }
    RoutePtr cursor = route->NewFromStart();
    for (std::size_t k = 0; cursor && k < index; ++k) {
        cursor->Next();
    }
    if (!cursor || !cursor->IsValid()) {
        return RoutePtr();
    }
    return cursor;
}
