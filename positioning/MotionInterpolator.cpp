#include "positioning/MotionInterpolator.h"

#include "framework/geo/GeoMath.h"
#include "positioning/MetricFrame.h"
#include "positioning/PathGeometry.h"
#include "positioning/SegmentArea.h"

#include <algorithm>
#include <cstdlib>

MotionInterpolator::MotionInterpolator(SegmentArea& mapArea, SegmentArea& routeArea,
                                       const MetricFrame& frame)
    : mapArea_(mapArea), routeArea_(routeArea), frame_(frame) {}

float MotionInterpolator::DistanceAhead(std::int32_t speed, std::int32_t previousSpeed) {
    return static_cast<float>(speed + (speed - previousSpeed) / 2) * 0.2777778f;
}

void MotionInterpolator::FillWithoutMotion(const MatchCandidate& best) {
    for (int k = 0; k < kSteps; ++k) {
        points_[k] = hasOutput_ != 0 ? lastPoint_ : best.matchedPoint;
        headings_[k] = hasOutput_ != 0 ? lastHeading_ : best.heading;
    }
}

void MotionInterpolator::Run(const MatchPosition& position, bool ignoreOneWay) {
    if (!position.HasCandidates()) {
        return;
    }
    const MatchCandidate& b = position.Best();
    const std::int32_t s = b.speed;
    if (previousSpeed_ == -1) {
        previousSpeed_ = s;
    }
    walk_.clear();
    current_ = b.segment;
    currentPoint_ = b.matchedPoint;
    distanceAhead_ = DistanceAhead(s, previousSpeed_);
    const bool unchanged = SamePoint(currentPoint_, previousPoint_);
    if (distanceAhead_ > 0.0f && b.segmentId != -1 && !unchanged) {
        bool uTurn = false;
        const bool walked =
            b.onRoute != 0
                ? RouteWalk(current_, currentPoint_, distanceAhead_, walk_, uTurn)
                : MapWalk(current_, currentPoint_, b.heading, distanceAhead_, ignoreOneWay, walk_);
        if (walked && !walk_.empty() && !uTurn) {
            PathGeometry geometry;
            if (!geometry.Build(distanceAhead_, currentPoint_, walk_, frame_)) {
                FillWithoutMotion(b);
                hasOutput_ = 0;
                return;
            }
            if (geometry.EndHeading() == previousEndHeading_) {
                geometry.SetStartHeading(geometry.EndHeading());
            }
            for (int k = 0; k < kSteps; ++k) {
                geometry.PointAt(k, points_[k], headings_[k], kSteps);
            }
            lastPoint_ = points_[kSteps - 1];
            lastHeading_ = headings_[kSteps - 1];
            hasOutput_ = 1;
            previousPoint_ = currentPoint_;
            previousSpeed_ = s;
            previousEndHeading_ = geometry.EndHeading();
            return;
        }
        FillWithoutMotion(b);
        hasOutput_ = 0;
        return;
    }
    if (unchanged) {
        FillWithoutMotion(b);
        hasOutput_ = 0;
    } else {
        hasOutput_ = 0;
        FillWithoutMotion(b);
    }
    previousSpeed_ = s;
    previousPoint_ = currentPoint_;
}

bool MotionInterpolator::RouteWalk(const SegmentRef& from, const GeoPointF& point, float distance,
                                   std::vector<SegmentRef>& path, bool& uTurn) const {
    uTurn = false;
    bool started = false;
    float length = 0.0f;
    int previousBearing = 0;
    const int h = from.Heading(false, false);
    for (const SegmentRef& r : routeArea_.Segments()) {
        if (!started) {
            if (r.id != from.id || !SamePoint(r.end, from.end) ||
                std::abs(h - r.Heading(false, false)) >= 2) {
                continue;
            }
            started = true;
            length = frame_.Distance(point, from.end);
            path.push_back(r);
            previousBearing = static_cast<int>(FlatBearing(r.start, r.end));
            if (length > distance) {
                break;
            }
            continue;
        }
        length += frame_.Distance(r.start, r.end);
        path.push_back(r);
        const int bearing = static_cast<int>(FlatBearing(r.start, r.end));
        const int turn = HeadingDifference(previousBearing, bearing);
        if (turn >= 179 && turn <= 181 && path.size() >= 2 &&
            path[path.size() - 2].id == path.back().id) {
            uTurn = true;
        }
        previousBearing = bearing;
        if (length > distance) {
            break;
        }
    }
    return !path.empty() && length >= distance;
}

bool MotionInterpolator::MapWalk(const SegmentRef& from, const GeoPointF& point, int heading,
                                 float distance, bool ignoreOneWay,
                                 std::vector<SegmentRef>& path) const {
    SegmentRef c = from;
    float length = frame_.Distance(point, c.end);
    path.push_back(c);
    if (length >= distance) {
        return true;
    }
    auto walked = [&path](const SegmentRef& s) {
        const SegmentRef r = s.Reversed();
        return std::any_of(path.begin(), path.end(),
                           [&](const SegmentRef& p) { return p == s || p == r; });
    };
    // Each step takes a segment not walked before, so the walk ends within the area.
    const size_t maxSteps = mapArea_.Segments().size() + 1;
    std::vector<SegmentRef> next;
    for (size_t step = 0; step < maxSteps; ++step) {
        if (!mapArea_.SegmentsAt(c.end, next)) {
            return false;
        }
        bool chosen = false;
        SegmentRef best;
        int bestDifference = 0;
        for (SegmentRef n : next) {
            if (n == c || n == c.Reversed()) {
                continue;
            }
            if (!SamePoint(n.start, c.end)) {
                n = n.Reversed();
            }
            if (n.oneWay == SegmentRef::kBackwardOnly && !ignoreOneWay) {
                continue;
            }
            if (walked(n)) {
                continue;
            }
            const int d = HeadingDifference(n.Heading(false, false), heading);
            if (!chosen || d < bestDifference) {
                chosen = true;
                best = n;
                bestDifference = d;
            }
        }
        if (!chosen) {
            return false;
        }
        path.push_back(best);
        length += frame_.Distance(c.end, best.end);
        c = best;
        if (length >= distance) {
            return true;
        }
    }
    return false;
}
