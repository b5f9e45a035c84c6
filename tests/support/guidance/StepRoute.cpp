#include "tests/support/guidance/StepRoute.h"

RouteSteps MakeStepRoute(float startLon, float startLat, const std::vector<StepLeg>& legs) {
    RouteSteps route;
    GeoPointF at{startLon, startLat};
    std::uint32_t id = 100;
    for (const StepLeg& leg : legs) {
        RouteStep step;
        step.start = at;
        step.linkId = leg.linkId != 0 ? leg.linkId : (id += 2);
        step.length = leg.length;
        step.travelTime = leg.length / 10;
        step.oneWay = leg.oneWay;
        step.allowedHeadings = leg.allowedHeadings;
        step.allowedRoads = static_cast<int>(leg.allowedHeadings.size());
        step.streetName = leg.street;
        route.steps.push_back(step);
        at = GeoPointF{leg.lon, leg.lat};
    }
    route.target = at;
    return route;
}
