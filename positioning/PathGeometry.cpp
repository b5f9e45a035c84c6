#include "positioning/PathGeometry.h"

#include "framework/geo/GeoMath.h"
#include "positioning/MetricFrame.h"

#include <cmath>

namespace {

// The point `d` metres (great-circle) along the piece from a to b.
GeoPointF PointAlong(const GeoPointF& a, const GeoPointF& b, float d) {
    const auto length = static_cast<float>(SphericalDistance(a.x, a.y, b.x, b.y));
    if (!(length > 0.0f)) {
        return b;
    }
    const float back = (length - d) / length;
    return GeoPointF{b.x - back * (b.x - a.x), b.y - back * (b.y - a.y)};
}

std::int32_t RoundedBearing(const SegmentRef& s) {
    return static_cast<std::int32_t>(std::round(FlatBearing(s.start, s.end)));
}

} // namespace

bool PathGeometry::Build(float distance, const GeoPointF& start,
                         const std::vector<SegmentRef>& path, const MetricFrame& frame) {
    distance_ = distance;
    points_.clear();
    cumulative_.clear();
    if (path.empty()) {
        return false;
    }
    points_.push_back(start);
    cumulative_.push_back(0.0f);
    float total = 0.0f;
    bool stopped = false;
    for (const SegmentRef& s : path) {
        if (total >= distance && points_.size() >= 2) {
            stopped = true;
            break;
        }
        const float step = frame.Distance(points_.back(), s.end);
        const float before = total;
        total += step;
        if (total >= distance) {
            points_.push_back(PointAlong(points_.back(), s.end, distance - before));
            cumulative_.push_back(distance);
            last_ = s;
            stopped = true;
            break;
        }
        if (step != 0.0f) {
            points_.push_back(s.end);
            cumulative_.push_back(total);
            last_ = s;
        }
        const size_t n = cumulative_.size();
        if (n >= 2 && cumulative_[n - 1] - cumulative_[n - 2] < 0.0001f) {
            return false;
        }
    }
    if (!stopped) {
        return false;
    }
    startHeading_ = RoundedBearing(path.front());
    endHeading_ = RoundedBearing(last_);
    if (std::abs(startHeading_ - endHeading_) > 180) {
        if (startHeading_ < 180) {
            startHeading_ += 360;
        }
        if (endHeading_ < 180) {
            endHeading_ += 360;
        }
    }
    return true;
}

void PathGeometry::PointAt(std::int32_t k, GeoPointF& point, std::int16_t& heading,
                           std::int32_t steps) const {
    const float t = static_cast<float>(k) / static_cast<float>(steps - 1);
    const float target = t * distance_;
    const float h = static_cast<float>(startHeading_) + static_cast<float>(Turn()) /
                                                            static_cast<float>(steps - 1) *
                                                            static_cast<float>(k);
    heading = static_cast<std::int16_t>((static_cast<std::int32_t>(h) + 360) % 360);
    const size_t last = points_.size() - 1;
    if (points_.size() < 2) {
        point = points_.empty() ? GeoPointF{0.0f, 0.0f} : points_.front();
        return;
    }
    size_t j = 1;
    if (!(cumulative_[1] >= target)) {
        j = last;
        for (size_t i = 2; i <= last; ++i) {
            if (cumulative_[i] >= target) {
                j = i;
                break;
            }
        }
    }
    if (target == 0.0f) {
        point = points_[j - 1];
        return;
    }
    const float span = cumulative_[j] - cumulative_[j - 1];
    const float f = span > 0.0f ? (target - cumulative_[j - 1]) / span : 1.0f;
    point = GeoPointF{points_[j - 1].x + f * (points_[j].x - points_[j - 1].x),
                      points_[j - 1].y + f * (points_[j].y - points_[j - 1].y)};
}
