#pragma once
// How the map matcher weighs a candidate's heading against its distance, and the bonus for
// a segment of the active route; and the candidate kinds that decide scoring and acceptance.

#include "positioning/ScoreFunction.h"

#include <cstdint>

class MatchCandidate;

// The result of evaluating one candidate.
enum class CandidateKind : std::int32_t {
    RawNoMatch = 1,   // raw position, no earlier match to hold: never accepted
    HeldPrevious = 2, // the previous match held: always accepted, score kept
    Snapped = 3,      // snapped, not on the route
    OnRoute = 4,      // snapped on the route: scored with the route bonus
    RouteAway = 6,    // on a route segment, but too far or heading away: no bonus
    Raw = 7,          // raw position off the road network or while turning: always accepted
};

class MatchWeights {
public:
    // Sets 0 (moving), 1 (slow) and 2 (one-way restrictions ignored).
    static MatchWeights Moving() { return MatchWeights(0.35f, 0.35f, 0.3f); }
    static MatchWeights Slow() { return MatchWeights(0.2f, 0.5f, 0.3f); }
    static MatchWeights OneWayIgnored() { return MatchWeights(0.2f, 0.5f, 0.3f); }

    MatchWeights(float heading, float distance, float bonus)
        : headingWeight(heading), distanceWeight(distance), routeBonus(bonus) {}

    // Scores a snapped candidate (kinds 3, 4, 6) against the fix's course: 0 without a
    // segment, the route bonus added for kind 4.
    float Score(CandidateKind kind, const MatchCandidate& candidate, int course) const;
    // Scores the candidate into its score field and decides whether it is kept: snapped kinds
    // farther than the off-road distance never, else above a score of 0.3; a held match and
    // a raw position always, a raw position without a match to hold never.
    bool Accept(CandidateKind kind, MatchCandidate& candidate, int course,
                float offRoadDistance) const;

    float headingWeight;
    float distanceWeight;
    float routeBonus;
    const ScoreFunction* headingScore = &ScoreFunction::Heading();
    const ScoreFunction* distanceScore = &ScoreFunction::Distance();
};
