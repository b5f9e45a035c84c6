#include "positioning/SegmentArea.h"

#include "positioning/MetricFrame.h"
#include "positioning/RoadObjectSource.h"

#include <algorithm>
#include <cstdlib>

void SegmentArea::Clear() {
    segments_.clear();
}

std::int32_t SegmentArea::AddRoadSegments(const RoadObject& road, bool reverse, std::int32_t limit,
                                          const SegmentRef* start, std::vector<SegmentRef>* out) {
    const size_t n = road.points.size();
    std::int32_t length = 0;
    if (n < 2) {
        return length;
    }
    std::int32_t code = SegmentRef::OneWayCodeOf(road.attributes);
    if (reverse) {
        code = SegmentRef(road.id, {}, {}, code).Reversed().oneWay;
    }
    auto pointAt = [&](size_t k) { return reverse ? road.points[n - 1 - k] : road.points[k]; };
    bool adding = start == nullptr;
    GeoPointF p = pointAt(0);
    for (size_t k = 1; k < n; ++k) {
        const GeoPointF q = pointAt(k);
        if (!adding && SamePoint(p, start->start)) {
            adding = true;
        }
        if (adding) {
            segments_.emplace_back(road.id, p, q, code);
            if (out != nullptr) {
                out->push_back(segments_.back());
            }
        }
        if (limit != kNoLimit) {
            length += static_cast<std::int32_t>(frame_.Distance(p, q));
            if (length > limit) {
                break;
            }
        }
        p = q;
    }
    return length;
}

void SegmentArea::Rank(const GeoPointF& point) {
    if (ranked_ && SamePoint(point, rankedPoint_)) {
        return;
    }
    ranked_ = true;
    rankedPoint_ = point;
    ranking_.clear();
    for (const SegmentRef& s : segments_) {
        ranking_.push_back(RankedSegment{
            s, static_cast<float>(static_cast<std::int32_t>(frame_.DistanceToSegment(point, s)))});
    }
    std::stable_sort(
        ranking_.begin(), ranking_.end(),
        [](const RankedSegment& a, const RankedSegment& b) { return a.distance < b.distance; });
    ++rankingsComputed_;
}

bool SegmentArea::Nearest(const GeoPointF& point, size_t i, RankedSegment& out) {
    Rank(point);
    if (i >= ranking_.size()) {
        return false;
    }
    out = ranking_[i];
    return true;
}

bool SegmentArea::SegmentsAt(const GeoPointF& point, std::vector<SegmentRef>& out) const {
    out.clear();
    for (const SegmentRef& s : segments_) {
        if (SamePoint(s.start, point) || SamePoint(s.end, point)) {
            out.push_back(s);
        }
    }
    return !out.empty();
}

bool SegmentArea::FindRouteSegment(const SegmentRef& candidate, SegmentRef& out) const {
    const int h = candidate.Heading(false, false);
    bool seen = false;
    bool found = false;
    float best = 0.0f;
    for (const SegmentRef& r : segments_) {
        if (r.id != candidate.id) {
            if (seen) {
                break;
            }
            continue;
        }
        seen = true;
        const bool sharesEnd =
            SamePoint(r.start, candidate.start) || SamePoint(r.end, candidate.end) ||
            SamePoint(r.start, candidate.end) || SamePoint(r.end, candidate.start);
        if (!sharesEnd || std::abs(h - r.Heading(false, false)) >= 2) {
            continue;
        }
        const float sum = frame_.DistanceToSegment(r.start, candidate) +
                          frame_.DistanceToSegment(r.end, candidate);
        if (!found || sum < best) {
            found = true;
            best = sum;
            out = r;
        }
    }
    return found;
}
