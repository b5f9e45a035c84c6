#include "positioning/PathContinuation.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"
#include "positioning/MetricFrame.h"
#include "positioning/SegmentArea.h"
#include "routing/Crossing.h"
#include "routing/GraphPosition.h"
#include "routing/LinkIterator.h"
#include "routing/RoutingGraph.h"

#include <algorithm>
#include <limits>

namespace {

// The graph carries each road as two links, its id at the first crossing and id + 1 at the
// second; the road object has the even id.
std::uint32_t RoadOfLink(std::uint32_t linkId) {
    return linkId & ~1u;
}

} // namespace

float PathContinuation::Reach(const std::vector<Path>& paths, const GeoPointF& point,
                              const MetricFrame& frame) {
    float best = 0.0f;
    bool any = false;
    for (const Path& path : paths) {
        if (path.empty()) {
            continue;
        }
        const float d = frame.Distance(point, path.back().end);
        if (!any || d < best) {
            best = d;
            any = true;
        }
    }
    return best;
}

bool PathContinuation::KeepPaths(const std::vector<Path>& paths, const SegmentRef& previous,
                                 const GeoPointF& previousPoint, const GeoPointF& fixPoint,
                                 std::int32_t speed, const MetricFrame& frame) {
    const float r = std::min(Reach(paths, fixPoint, frame), Reach(paths, previousPoint, frame));
    const float v = static_cast<float>(speed) * 0.2777778f;
    return r > 3.0f * v && r > 20.0f && !paths.empty() && !paths.front().empty() &&
           !SamePoint(paths.front().front().start, previous.end);
}

void PathContinuation::Decide(bool satelliteFix, const SegmentRef& previous,
                              const GeoPointF& previousPoint, const GeoPointF& fixPoint,
                              std::int32_t speed, bool ignoreOneWay, SegmentArea& area) {
    if (!satelliteFix || previous.id == SegmentRef::kNoRoad || graph_ == nullptr || ignoreOneWay) {
        return;
    }
    if (KeepPaths(paths_, previous, previousPoint, fixPoint, speed, frame_)) {
        for (const Path& path : paths_) {
            area.Segments().insert(area.Segments().end(), path.begin(), path.end());
        }
        return;
    }
    Rebuild(previous, previousPoint, area);
}

float PathContinuation::RemainingLength(const GeoPointF& p, const std::vector<GeoPointF>& points) {
    if (points.size() < 2) {
        return 0.0f;
    }
    size_t k = 0;
    float best = SquaredDistance(p, points[0]);
    for (size_t j = 1; j < points.size(); ++j) {
        const float d = SquaredDistance(p, ProjectPointOnSegment(p, points[j - 1], points[j]));
        if (d <= best) {
            best = d;
            k = j;
        }
    }
    if (k == 0) {
        k = 1;
    }
    const GeoPointF q = ProjectPointOnSegment(p, points[k - 1], points[k]);
    double total = SphericalDistance(q.x, q.y, points[k].x, points[k].y);
    for (size_t j = k + 1; j < points.size(); ++j) {
        total += SphericalDistance(points[j - 1].x, points[j - 1].y, points[j].x, points[j].y);
    }
    return static_cast<float>(total);
}

void PathContinuation::Rebuild(const SegmentRef& previous, const GeoPointF& previousPoint,
                               SegmentArea& area) {
    paths_.clear();
    ChainEntry first;
    if (roads_ == nullptr || graph_ == nullptr || !roads_->GetRoad(previous.id, first.object) ||
        first.object.points.size() < 2) {
        return;
    }
    std::vector<GeoPointF> points = first.object.points;
    first.forward = RemainingLength(previous.end, points) < RemainingLength(previous.start, points);
    if (!first.forward) {
        std::reverse(points.begin(), points.end());
    }
    first.length = static_cast<std::int32_t>(RemainingLength(previousPoint, points));
    pathStart_ = previous;
    branches_ = 0;
    missingRoad_ = false;
    const GeoPointF node = first.forward ? first.object.points.back() : first.object.points.front();
    Extend(node, first.length, 0, {first}, area);
    if (missingRoad_) {
        paths_.clear();
    }
}

bool PathContinuation::Extend(const GeoPointF& node, std::int32_t length, std::int32_t depth,
                              const std::vector<ChainEntry>& chain, SegmentArea& area) {
    const ChainEntry& last = chain.back();
    const auto a = static_cast<std::uint32_t>(last.object.id);
    if (chain.size() > 1) {
        length += last.length;
    }
    if (depth + 1 > kDepthLimit || length >= kLengthLimit) {
        Finish(chain, pathStart_, area);
        return true;
    }
    // Roads of whole-metre length 0 and crossings of two links add neither length nor depth,
    // so a loop of them would be followed without end: a branch never takes a road it has
    // taken already, and one rebuild follows a bounded number of branches.
    if (missingRoad_ || ++branches_ > kMaxBranches) {
        return false;
    }
    GraphPosition position;
    position.queryPoint = node;
    position.searchRadius = kSearchRadius;
    // The road arrived on carries its own id at its first crossing and id + 1 at its second:
    // look for the link of the end arrived at first, then for the other one.
    position.linkWord = last.forward ? (RoadOfLink(a) | 1u) : RoadOfLink(a);
    if (!graph_->ResolveCrossing(position)) {
        position.linkWord ^= 1u;
        if (!graph_->ResolveCrossing(position)) {
            return false;
        }
    }
    const CrossingPtr crossing = graph_->OpenCrossing(position.crossing);
    if (!crossing || !crossing->IsValid()) {
        return false;
    }
    const std::uint32_t count = crossing->GetLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const LinkIteratorPtr link =
            graph_->OpenAllLinks(*crossing, static_cast<std::uint8_t>(i), kTransportMode);
        if (!link) {
            continue;
        }
        const std::uint32_t road = RoadOfLink(link->GetLinkId());
        if (road == RoadOfLink(a) || link->GetDirection() == kClosedDirection) {
            continue;
        }
        const bool taken = std::any_of(chain.begin(), chain.end(), [&](const ChainEntry& e) {
            return RoadOfLink(static_cast<std::uint32_t>(e.object.id)) == road;
        });
        if (taken) {
            continue;
        }
        ChainEntry next;
        if (road > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
            !roads_->GetRoad(static_cast<std::int32_t>(road), next.object) ||
            next.object.points.size() < 2) {
            missingRoad_ = true;
            return false;
        }
        next.forward = SamePoint(next.object.points.front(), node);
        next.length = static_cast<std::int32_t>(next.object.length);
        std::vector<ChainEntry> longer = chain;
        longer.push_back(next);
        const std::int32_t nextDepth = count >= 3 ? depth + 1 : depth;
        const GeoPointF nextNode =
            next.forward ? next.object.points.back() : next.object.points.front();
        Extend(nextNode, length, nextDepth, longer, area);
        if (missingRoad_) {
            return false;
        }
    }
    return true;
}

void PathContinuation::Finish(const std::vector<ChainEntry>& chain, const SegmentRef& start,
                              SegmentArea& area) {
    Path path;
    std::int32_t before = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        const ChainEntry& e = chain[i];
        if (i == 0) {
            area.AddRoadSegments(e.object, !e.forward, SegmentArea::kNoLimit, &start, &path);
        } else {
            area.AddRoadSegments(e.object, !e.forward, kLengthLimit - before, nullptr, &path);
        }
        before += e.length;
    }
    paths_.push_back(std::move(path));
}

bool PathContinuation::OnPath(const SegmentRef& s) const {
    for (const Path& path : paths_) {
        for (const SegmentRef& p : path) {
            if (p.id == s.id && ((SamePoint(s.start, p.start) && SamePoint(s.end, p.end)) ||
                                 (SamePoint(s.start, p.end) && SamePoint(s.end, p.start)))) {
                return true;
            }
        }
    }
    return false;
}

void PathContinuation::PathsAsPoints(std::vector<std::vector<GeoPointF>>& out) const {
    for (const Path& path : paths_) {
        std::vector<GeoPointF> points;
        for (const SegmentRef& s : path) {
            points.push_back(s.start);
            points.push_back(s.end);
        }
        out.push_back(std::move(points));
    }
}
