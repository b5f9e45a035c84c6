#include "guidance/RouteProgress.h"

#include "routing/PolylineMeasures.h"

#include <algorithm>
#include <cmath>

RouteProgress::RouteProgress(const RouteSteps& route) {
    std::int32_t at = 0;
    for (std::size_t i = 0; i < route.steps.size(); ++i) {
        const RouteStep& step = route.steps[i];
        if (step.shape.size() >= 2) {
            lines_.push_back(step.shape);
        } else {
            const GeoPointF& end =
                i + 1 < route.steps.size() ? route.steps[i + 1].start : route.target;
            lines_.push_back({step.start, end});
        }
        starts_.push_back(at);
        lengths_.push_back(step.length);
        at += step.length;
    }
}

std::int32_t RouteProgress::Locate(const GeoPointF& position) {
    if (lines_.empty()) {
        return 0;
    }
    const std::size_t last = std::min(lines_.size(), current_ + kLookAhead);
    std::size_t best = current_;
    double bestDistance = DistanceToPolyline(lines_[current_], position);
    // Where elements overlap (the way back after a U-turn), a car at the end of its element
    // goes on to the next one.
    bool atEnd = DistanceAlong(lines_[current_], position) >= lengths_[current_] - kEnd;
    for (std::size_t k = current_ + 1; k < last; ++k) {
        const double d = DistanceToPolyline(lines_[k], position);
        if (d < bestDistance - kTie || (atEnd && d <= bestDistance + kTie)) {
            best = k;
            bestDistance = d;
            atEnd = DistanceAlong(lines_[k], position) >= lengths_[k] - kEnd;
        }
    }
    current_ = best;
    // Along the shape, within the element's own length (shapes and lengths may differ a little).
    const double along = DistanceAlong(lines_[best], position);
    const std::int32_t metres = static_cast<std::int32_t>(
        std::clamp(along, 0.0, static_cast<double>(std::max(lengths_[best], 0))));
    return starts_[best] + metres;
}
