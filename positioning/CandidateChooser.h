#pragma once
// Decides where the vehicle is for one fix: checks that the fix is usable, turns the nearest
// road segments into scored candidates, prefers the active route and the continuation paths,
// falls back to the raw position off the road network or while turning, holds the previous
// match for an unusable fix and moves along the route for dead-reckoned fixes. The accepted
// candidates are stored with the position, best first.

#include "positioning/MatchPosition.h"
#include "positioning/MatchWeights.h"
#include "positioning/MatcherSettings.h"

#include <cstdint>
#include <vector>

class MetricFrame;
class MotionInterpolator;
class PathContinuation;
class PositionHistory;
class SegmentArea;

class CandidateChooser {
public:
    static constexpr float kRouteReach = 50.0f; // metres; farther route segments get no bonus

    CandidateChooser(PositionHistory& history, SegmentArea& mapArea, SegmentArea& routeArea,
                     PathContinuation& paths, MotionInterpolator& interpolator,
                     const MetricFrame& frame, const MatcherSettings& settings)
        : history_(history), mapArea_(mapArea), routeArea_(routeArea), paths_(paths),
          interpolator_(interpolator), frame_(frame), settings_(settings) {}

    // 1 when the position was stored as matched with its candidates, 0 otherwise.
    int Choose(MatchPosition& current, const MatchWeights& weights, bool ignoreOneWay);

    bool UsableFix(const MatchPosition& current);
    // Evaluates the i-th nearest map segment into the candidate.
    CandidateKind Evaluate(size_t i, const MatchPosition& current, bool nearRoads, bool turning,
                           bool ignoreOneWay, MatchCandidate& out);
    // The previous match held at the current speed (kind 2), or the raw fix (kind 1).
    CandidateKind HoldPrevious(const MatchPosition& current, MatchCandidate& out);

private:
    CandidateKind DeadReckoned(const MatchPosition& current, MatchCandidate& out);

    PositionHistory& history_;
    SegmentArea& mapArea_;
    SegmentArea& routeArea_;
    PathContinuation& paths_;
    MotionInterpolator& interpolator_;
    const MetricFrame& frame_;
    const MatcherSettings& settings_;
};
