#pragma once
// Follows the car along a route and says which advice falls due: each manoeuvre's far, near
// and at-hand announcements, once each and in that order, as the car approaches it.

#include "guidance/AdviceBuilder.h"
#include "guidance/RouteProgress.h"

#include <cstdint>
#include <optional>
#include <vector>

class AdviceAnnouncer {
public:
    explicit AdviceAnnouncer(AdviceBuilderPtr builder);

    // The car has driven this many metres along the route: the advice that falls due now, or
    // empty when nothing new is to be said. Moving backwards announces nothing again.
    AdvicePtr update(std::int32_t driven);
    // The car is at this position: placed on the builder's route, as above.
    AdvicePtr update(const GeoPointF& position);

private:
    AdviceBuilderPtr builder_;
    std::vector<AdviceStage> announced_;
    std::size_t current_ = 0;
    std::optional<RouteProgress> progress_;
};
