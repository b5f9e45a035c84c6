#include "positioning/CandidateChooser.h"

#include "onboardserver/geometry/PointMath.h"
#include "positioning/MetricFrame.h"
#include "positioning/MotionInterpolator.h"
#include "positioning/PathContinuation.h"
#include "positioning/PathGeometry.h"
#include "positioning/PositionHistory.h"
#include "positioning/SegmentArea.h"

#include <algorithm>

bool CandidateChooser::UsableFix(const MatchPosition& current) {
    const float hdop = current.fix.hdop;
    if (hdop < 0.0f || hdop > static_cast<float>(settings_.maxHdop)) {
        return false;
    }
    if (current.fix.speed > settings_.minSpeed) {
        return true;
    }
    if (history_.HasMoved(settings_.minSpeed)) {
        return PositionHistory::IsNullPosition(current.fix);
    }
    return true;
}

CandidateKind CandidateChooser::HoldPrevious(const MatchPosition& current, MatchCandidate& out) {
    MatchPosition previous;
    if (history_.NewestMatched(previous) && previous.HasCandidates()) {
        out = previous.Best();
        out.speed = current.fix.speed;
        return CandidateKind::HeldPrevious;
    }
    out = MatchCandidate::RawPosition(current.fix);
    return CandidateKind::RawNoMatch;
}

CandidateKind CandidateChooser::Evaluate(size_t i, const MatchPosition& current, bool nearRoads,
                                         bool turning, bool ignoreOneWay, MatchCandidate& out) {
    const GPSFix& fix = current.fix;
    const GeoPointF point = current.FixPoint();
    RankedSegment ranked;
    if (!mapArea_.Nearest(point, i, ranked)) {
        out = MatchCandidate::RawPosition(fix);
        return CandidateKind::Raw;
    }
    SegmentRef segment = ranked.segment;
    const float d = ranked.distance;
    if (HeadingDifference(segment.Heading(false, false), fix.course) > 90) {
        segment = segment.Reversed();
    }
    CandidateKind kind = CandidateKind::Snapped;
    std::uint8_t onRoute = 0;
    std::int16_t heading = 0;
    SegmentRef routeSegment;
    if (routeArea_.FindRouteSegment(segment, routeSegment)) {
        kind = CandidateKind::OnRoute;
        onRoute = 1;
        heading = segment.Heading(false, false);
        if (d > kRouteReach ||
            HeadingDifference(routeSegment.Heading(false, false), fix.course) > 90) {
            kind = CandidateKind::RouteAway;
            onRoute = 0;
        }
    } else {
        const int h = segment.Heading(true, ignoreOneWay);
        if (HeadingDifference(h, segment.Heading(false, false)) > 90) {
            segment = segment.Reversed();
        }
        if (HeadingDifference(fix.course, h) > 90) {
            segment = segment.Reversed();
        }
        heading = segment.Heading(true, ignoreOneWay);
    }
    out = MatchCandidate();
    out.matchedPoint = ProjectPointOnSegment(point, segment.start, segment.end);
    out.segmentStart = segment.start;
    out.segmentEnd = segment.end;
    out.segmentId = segment.id;
    out.segmentIdB = segment.id;
    out.snapped = 1;
    out.onRoute = onRoute;
    out.speed = fix.speed;
    out.heading = heading;
    out.distance = d;
    out.segment = segment;
    const bool tooFar = !nearRoads && d > static_cast<float>(settings_.offRoadDistance);
    if (!tooFar && !turning) {
        return kind;
    }
    out = MatchCandidate::RawPosition(fix);
    out.distance = d;
    if (fix.speed <= settings_.minSpeed) {
        out.heading = heading;
    }
    return CandidateKind::Raw;
}

CandidateKind CandidateChooser::DeadReckoned(const MatchPosition& current, MatchCandidate& out) {
    paths_.Clear();
    MatchPosition last;
    if (!routeArea_.HasRoute() || !history_.LastMatched(last)) {
        return HoldPrevious(current, out);
    }
    const MatchCandidate& from = last.Best();
    std::vector<SegmentRef> path;
    bool uTurn = false;
    const float distance = current.fix.extraValue;
    const bool covered =
        interpolator_.RouteWalk(from.segment, from.matchedPoint, distance, path, uTurn);
    if (covered) {
        PathGeometry geometry;
        if (!geometry.Build(distance, from.matchedPoint, path, frame_)) {
            return HoldPrevious(current, out);
        }
        const SegmentRef& end = path.back();
        out = MatchCandidate();
        out.matchedPoint = geometry.Points().back();
        out.segment = end;
        out.segmentStart = end.start;
        out.segmentEnd = end.end;
        out.heading = end.Heading(false, false);
        out.segmentId = end.id;
        out.segmentIdB = end.id;
        out.distance = 0.0f;
        out.onRoute = 1;
        out.snapped = 1;
        out.speed = current.fix.speed;
        return CandidateKind::OnRoute;
    }
    if (path.empty()) {
        return HoldPrevious(current, out);
    }
    const SegmentRef& destination = routeArea_.Destination();
    out = MatchCandidate();
    out.matchedPoint = destination.end;
    out.segment = destination;
    out.segmentStart = destination.start;
    out.segmentEnd = destination.end;
    out.heading = destination.Heading(false, false);
    out.segmentId = destination.id;
    out.segmentIdB = destination.id;
    out.distance = 0.0f;
    out.onRoute = 1;
    out.snapped = 1;
    out.speed = 0;
    return CandidateKind::OnRoute;
}

int CandidateChooser::Choose(MatchPosition& current, const MatchWeights& weights,
                             bool ignoreOneWay) {
    std::vector<MatchCandidate> list;
    const int course = current.fix.course;
    const auto offRoad = static_cast<float>(settings_.offRoadDistance);
    CandidateKind kind = CandidateKind::Raw;
    MatchCandidate candidate;
    if (current.IsDeadReckoned()) {
        kind = DeadReckoned(current, candidate);
        if (weights.Accept(kind, candidate, course, offRoad)) {
            list.push_back(candidate);
        }
    } else if (!UsableFix(current)) {
        kind = HoldPrevious(current, candidate);
        if (weights.Accept(kind, candidate, course, offRoad)) {
            list.push_back(candidate);
        }
    } else {
        const bool nearRoads = history_.NearRoads(settings_.offRoadCount, offRoad);
        bool turning = false;
        if (!ignoreOneWay) {
            MatchPosition p;
            bool snapped = false;
            for (bool more = history_.Newest(p); more; more = history_.Older(p)) {
                if (p.matched != 0 && p.HasCandidates()) {
                    snapped = p.Best().snapped != 0;
                    break;
                }
            }
            if (!snapped) {
                std::int32_t sum = 0;
                const std::int32_t c = history_.CourseChange(3, sum);
                if (c > 0) {
                    sum += HeadingDifference(c, course);
                }
                turning = sum > 6;
            }
        }
        const size_t n = std::min(mapArea_.Segments().size(),
                                  static_cast<size_t>(std::max(settings_.segmentsEvaluated, 0)));
        for (size_t i = 0; i < n; ++i) {
            kind = Evaluate(i, current, nearRoads, turning, ignoreOneWay, candidate);
            if (weights.Accept(kind, candidate, course, offRoad)) {
                list.push_back(candidate);
            }
        }
    }

    if (!paths_.Paths().empty()) {
        float nearest = 1000.0f;
        std::vector<bool> onPath(list.size(), false);
        bool any = false;
        for (size_t i = 0; i < list.size(); ++i) {
            onPath[i] = paths_.OnPath(list[i].segment);
            if (onPath[i]) {
                any = true;
                nearest = std::min(nearest, list[i].distance);
            }
        }
        if (any && nearest < static_cast<float>(settings_.pathDistance)) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!onPath[i]) {
                    list[i].score = 0.0f;
                }
            }
        } else {
            paths_.Clear();
        }
    }
    if (!list.empty()) {
        std::stable_sort(
            list.begin(), list.end(),
            [](const MatchCandidate& a, const MatchCandidate& b) { return a.score > b.score; });
    } else {
        MatchCandidate raw = MatchCandidate::RawPosition(current.fix);
        raw.extraValue = MatchCandidate::kFallbackExtra;
        list.push_back(raw);
        paths_.Clear();
        kind = CandidateKind::Raw;
    }
    if (kind != CandidateKind::RawNoMatch && !PositionHistory::IsNullPosition(current.fix)) {
        current.candidates = std::move(list);
        if (settings_.recalculateSpeed) {
            history_.RecalculatedSpeed(current, current.Best(), frame_);
        }
        current.matched = 1;
        return 1;
    }
    current.candidates.clear();
    return 0;
}
