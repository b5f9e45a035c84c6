#include "positioning/PathContinuation.h"

#include "framework/geo/GeoMath.h"
#include "onboardserver/geometry/PointMath.h"
#include "positioning/MetricFrame.h"
#include "positioning/SegmentArea.h"
#include "routing/Crossing.h"
#include "routing/GraphPosition.h"
#include "routing/LinkIterator.h"
#include "routing/LinkShape.h"
#include "routing/MapLinkAdapter.h"
#include "routing/RoutingGraph.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// The graph carries each road as two links, its id at the first crossing and id + 1 at the
// second; the road's own id is the even one.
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
    // An object that runs through several crossings starts from the piece the vehicle is on.
    StartPiece(previous, first);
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

void PathContinuation::StartPiece(const SegmentRef& previous, ChainEntry& first) const {
    if (!graph_->HasSegmentToObjectIndex()) {
        return;
    }
    std::vector<std::uint32_t> links;
    graph_->GetObjectLinks(links, static_cast<std::uint32_t>(first.object.id));
    if (links.size() <= 2) {
        return; // one link covers the whole object
    }
    for (std::size_t i = 0; i < links.size(); i += 2) {
        std::vector<GeoPointF> piece = first.object.points;
        if (!LinkShape::CutToLink(*graph_, links[i], piece)) {
            continue;
        }
        for (std::size_t k = 1; k < piece.size(); ++k) {
            const bool same =
                (SamePoint(piece[k - 1], previous.start) && SamePoint(piece[k], previous.end)) ||
                (SamePoint(piece[k - 1], previous.end) && SamePoint(piece[k], previous.start));
            if (same) {
                first.object.points = std::move(piece);
                first.link = RoadOfLink(links[i]);
                return;
            }
        }
    }
}

std::vector<std::uint32_t> PathContinuation::LinksOf(std::int32_t objectId, bool forward) const {
    std::vector<std::uint32_t> links;
    const auto id = static_cast<std::uint32_t>(objectId);
    if (graph_->HasSegmentToObjectIndex()) {
        // In the index's order the pieces run along the object, each leaving its first
        // crossing by its even id: going forward, the far end is last.
        graph_->GetObjectLinks(links, id);
    } else {
        links = {RoadOfLink(id), RoadOfLink(id) | 1u};
    }
    if (forward) {
        std::reverse(links.begin(), links.end());
    }
    return links;
}

std::int32_t PathContinuation::ObjectOfLink(std::uint32_t linkId) const {
    if (const MapLinkAdapterPtr adapter = graph_->GetLinkAdapter()) {
        return adapter->MapObjectIdForLink(linkId);
    }
    if (graph_->HasSegmentToObjectIndex()) {
        return graph_->GetLinkObject(linkId);
    }
    const std::uint32_t road = RoadOfLink(linkId);
    return road > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               ? -1
               : static_cast<std::int32_t>(road);
}

bool PathContinuation::EntryForLink(std::uint32_t linkId, std::int32_t object,
                                    const GeoPointF& node, const GeoPointF& target, ChainEntry& out,
                                    bool& missing) const {
    missing = false;
    out.link = RoadOfLink(linkId);
    if (object < 0 || !roads_->GetRoad(object, out.object) || out.object.points.size() < 2) {
        missing = true;
        return false;
    }
    std::vector<GeoPointF>& points = out.object.points;
    // The object's points nearest the node and the link's far crossing bound the piece.
    auto nearest = [&points, this](const GeoPointF& p, float& distance) {
        size_t best = 0;
        distance = frame_.Distance(p, points[0]);
        for (size_t i = 1; i < points.size(); ++i) {
            const float d = frame_.Distance(p, points[i]);
            if (d < distance) {
                distance = d;
                best = i;
            }
        }
        return best;
    };
    float atNode = 0.0f;
    float atTarget = 0.0f;
    const size_t from = nearest(node, atNode);
    const size_t to = nearest(target, atTarget);
    if (atNode > kSearchRadius || atTarget > kSearchRadius || from == to) {
        return false; // the road does not run between the two crossings
    }
    const size_t a = std::min(from, to);
    const size_t b = std::max(from, to);
    if (b - a + 1 < points.size()) {
        std::vector<GeoPointF> piece(points.begin() + static_cast<std::ptrdiff_t>(a),
                                     points.begin() + static_cast<std::ptrdiff_t>(b) + 1);
        points.swap(piece);
        float length = 0.0f;
        for (size_t i = 1; i < points.size(); ++i) {
            length += static_cast<float>(FlatDistance(points[i - 1], points[i].x, points[i].y));
        }
        out.object.length = length;
    }
    out.forward = from < to;
    out.length = static_cast<std::int32_t>(out.object.length);
    return true;
}

bool PathContinuation::Extend(const GeoPointF& node, std::int32_t length, std::int32_t depth,
                              const std::vector<ChainEntry>& chain, SegmentArea& area) {
    const ChainEntry& last = chain.back();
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
    // The crossing at the node carries the road arrived on: its link at the end arrived at
    // first (a road carries its id at its first crossing and id + 1 at its second), then the
    // other links of the road.
    std::vector<std::uint32_t> words;
    if (last.link != kNoLink) {
        words = {last.forward ? (last.link | 1u) : last.link,
                 last.forward ? last.link : (last.link | 1u)};
    } else {
        words = LinksOf(last.object.id, last.forward);
    }
    bool resolved = false;
    for (std::uint32_t word : words) {
        position.linkWord = word;
        if (graph_->ResolveCrossing(position)) {
            resolved = true;
            break;
        }
    }
    if (!resolved) {
        return false;
    }
    const CrossingPtr crossing = graph_->OpenCrossing(position.crossing);
    if (!crossing || !crossing->IsValid()) {
        return false;
    }
    // A start on a whole object is followed whole from where the vehicle is: no branch comes
    // back onto it. Otherwise no branch takes a road (a piece) it has taken already.
    const ChainEntry& front = chain.front();
    const std::uint32_t count = crossing->GetLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const LinkIteratorPtr link =
            graph_->OpenAllLinks(*crossing, static_cast<std::uint8_t>(i), kTransportMode);
        if (!link || link->GetDirection() == kClosedDirection) {
            continue;
        }
        const std::uint32_t road = RoadOfLink(link->GetLinkId());
        if (last.link != kNoLink && road == last.link) {
            continue; // the road arrived on
        }
        const std::int32_t object = ObjectOfLink(link->GetLinkId());
        const bool taken = (front.link == kNoLink && object == front.object.id) ||
                           std::any_of(chain.begin(), chain.end(),
                                       [&](const ChainEntry& e) { return e.link == road; });
        if (taken) {
            continue;
        }
        const CrossingPtr far = graph_->OpenCrossing(link->GetTargetRef());
        if (!far || !far->IsValid()) {
            continue;
        }
        ChainEntry next;
        bool missing = false;
        if (!EntryForLink(link->GetLinkId(), object, node, far->GetCoordinates(), next, missing)) {
            if (missing) {
                missingRoad_ = true;
                return false;
            }
            continue;
        }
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
