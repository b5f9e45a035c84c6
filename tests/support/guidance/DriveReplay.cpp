#include "tests/support/guidance/DriveReplay.h"

#include <cmath>

std::vector<ReplayFix> ReplayDrive(const RouteSteps& route, std::int32_t every, float sideways) {
    std::vector<ReplayFix> fixes;
    std::int32_t start = 0;
    bool left = true;
    for (std::size_t i = 0; i < route.steps.size(); ++i) {
        const RouteStep& step = route.steps[i];
        const GeoPointF from = step.shape.size() >= 2 ? step.shape.front() : step.start;
        const GeoPointF to = step.shape.size() >= 2       ? step.shape.back()
                             : i + 1 < route.steps.size() ? route.steps[i + 1].start
                                                          : route.target;
        for (std::int32_t m = 0; m < step.length; m += every) {
            const float share = static_cast<float>(m) / static_cast<float>(step.length);
            // Sideways: across the direction of travel, in degrees on both axes.
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            const float norm = std::abs(dx) + std::abs(dy);
            const float push = norm > 0.0f ? (left ? sideways : -sideways) / norm : 0.0f;
            left = !left;
            fixes.push_back(
                {GeoPointF{from.x + dx * share - dy * push, from.y + dy * share + dx * push},
                 start + m});
        }
        start += step.length;
    }
    fixes.push_back({route.target, start});
    return fixes;
}
