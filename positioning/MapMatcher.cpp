#include "positioning/MapMatcher.h"

#include "framework/config/ProfileFunctions.h"
#include "positioning/RoadObjectSource.h"

MapMatcher::MapMatcher(RoadObjectSource* roads, RoutingGraph* graph)
    : paths_(graph, roads, frame_), mapArea_(frame_, roads, paths_), routeArea_(frame_),
      interpolator_(mapArea_, routeArea_, frame_),
      chooser_(history_, mapArea_, routeArea_, paths_, interpolator_, frame_, settings_) {
    if (graph != nullptr) {
        settings_.areaSize = kAreaWithGraph;
    }
}

int MapMatcher::ProcessFixes(const std::vector<GPSFix>& fixes) {
    frame_.SetScale(static_cast<float>(settings_.areaSize));
    if (fixes.empty()) {
        return 0;
    }
    MatchPosition current = history_.BuildCurrentPosition(fixes);
    const bool deadReckoned = current.IsDeadReckoned();

    for (std::int32_t k = 1; k <= settings_.loadAttempts; ++k) {
        SegmentRef previous;
        GeoPointF previousPoint{0.0f, 0.0f};
        MatchPosition matched;
        if (history_.NewestMatched(matched) && matched.HasCandidates() &&
            matched.Best().segmentId != SegmentRef::kNoRoad) {
            previous = matched.Best().segment;
            previousPoint = matched.Best().matchedPoint;
        }
        lastSquareSide_ = settings_.areaSize * k;
        if (mapArea_.Gather(previous, previousPoint, lastSquareSide_, current, ignoreOneWay_ != 0,
                            !deadReckoned)) {
            break;
        }
    }

    if (!deadReckoned && history_.Jump(current, frame_)) {
        paths_.Clear();
        history_.ClearCursorState();
    }

    if (ignoreOneWay_ != 0) {
        activeWeights_ = weights_[2];
    } else if (current.fix.speed <= kSlowSpeed) {
        activeWeights_ = weights_[1];
    } else {
        activeWeights_ = weights_[0];
    }

    const int result = chooser_.Choose(current, activeWeights_, ignoreOneWay_ != 0);

    if (current.HasCandidates()) {
        interpolator_.Run(current, ignoreOneWay_ != 0);
        MatchCandidate& best = current.Best();
        for (int i = 0; i < MotionInterpolator::kSteps; ++i) {
            best.points[i] = interpolator_.Points()[i];
            best.headings[i] = interpolator_.Headings()[i];
        }
    }
    history_.Add(current);
    return result;
}

void MapMatcher::GetPosition(GPSPosition& out) {
    out = GPSPosition();
    MatchPosition newest;
    if (!history_.Newest(newest)) {
        return;
    }
    out.fix = newest.fix;
    if (!newest.HasCandidates()) {
        return;
    }
    const MatchCandidate& best = newest.Best();
    out.matchedA = best.matchedPoint;
    out.matchedB = best.segmentStart;
    out.matchedC = best.segmentEnd;
    out.elementId = best.segmentId;
    out.elementIdB = best.segmentIdB;
    out.matchValueA = best.heading;
    out.roadSpeed = best.speed;
    out.matchFlag = best.snapped;
    for (int i = 0; i < GPSPosition::kInterpolatedPoints; ++i) {
        out.matcherData[i] = best.points[i];
        out.matcherText[i] = best.headings[i];
    }
}

bool MapMatcher::GetLatestPosition(MatchPosition& out) {
    MatchPosition newest;
    if (!history_.Newest(newest)) {
        return false;
    }
    out.fix = newest.fix;
    out.candidates = newest.candidates;
    return true;
}

void MapMatcher::LoadSettings(const std::wstring& path) {
    const wchar_t* section = L"Snaping";
    const MatcherSettings defaults;
    MatcherSettings s = settings_;
    s.areaSize = GetIniInt(section, L"AreaSize", path, defaults.areaSize);
    s.loadAttempts = GetIniInt(section, L"MaxTryMapDataLoad", path, defaults.loadAttempts);
    s.segmentsEvaluated =
        GetIniInt(section, L"NumberMapSegmentCheck", path, defaults.segmentsEvaluated);
    s.offRoadDistance =
        GetIniInt(section, L"MaxDistToNonDigitized", path, defaults.offRoadDistance);
    s.offRoadCount = GetIniInt(section, L"NumberNonDigitized", path, defaults.offRoadCount);
    s.minSpeed = GetIniInt(section, L"MinGpsSpeed", path, defaults.minSpeed);
    s.maxHdop = GetIniInt(section, L"MaxValidGpsHdop", path, defaults.maxHdop);
    s.recalculateSpeed = GetIniInt(section, L"ReCalcSpeed", path, 0) == 1;
    if (s.areaSize < 10) {
        s.areaSize = defaults.areaSize;
    }
    if (s.loadAttempts < 1) {
        s.loadAttempts = defaults.loadAttempts;
    }
    if (s.segmentsEvaluated < 1) {
        s.segmentsEvaluated = defaults.segmentsEvaluated;
    }
    if (s.offRoadDistance < 0) {
        s.offRoadDistance = defaults.offRoadDistance;
    }
    if (s.offRoadCount < 1) {
        s.offRoadCount = defaults.offRoadCount;
    }
    if (s.minSpeed < 0) {
        s.minSpeed = defaults.minSpeed;
    }
    if (s.maxHdop < 0) {
        s.maxHdop = defaults.maxHdop;
    }
    settings_ = s;
}

void MapMatcher::SetRoute(const RoutePtr& route) {
    // The area copies the segments; the reference kept here is released when the next
    // route (or none) replaces it.
    route_ = route;
    routeArea_.LoadRoute(route_);
}

void MapMatcher::SetRoutingGraph(RoutingGraph* graph) {
    paths_.SetGraph(graph);
    paths_.Clear();
    settings_.areaSize = graph != nullptr ? kAreaWithGraph : kAreaWithoutGraph;
}

void MapMatcher::Reset() {
    history_.ClearCursorState();
    mapArea_.Clear();
    paths_.Clear();
    routeArea_.Clear();
}

void MapMatcher::SetWeights(int index, const MatchWeights& weights) {
    if (index < 0 || index >= kWeightSets) {
        return;
    }
    weights_[index] = weights;
}

void MapMatcher::GetPaths(std::vector<std::vector<GeoPointF>>& out) const {
    paths_.PathsAsPoints(out);
}
