#include "positioning/MatchWeights.h"

#include "positioning/MatchCandidate.h"

float MatchWeights::Score(CandidateKind kind, const MatchCandidate& candidate, int course) const {
    if (candidate.segmentId == -1) {
        return 0.0f;
    }
    float score =
        headingWeight *
            (*headingScore)(static_cast<float>(HeadingDifference(course, candidate.heading))) +
        distanceWeight * (*distanceScore)(candidate.distance);
    if (kind == CandidateKind::OnRoute) {
        score += routeBonus;
    }
    return score;
}

bool MatchWeights::Accept(CandidateKind kind, MatchCandidate& candidate, int course,
                          float offRoadDistance) const {
    switch (kind) {
    case CandidateKind::RawNoMatch:
        candidate.score = 0.0f;
        return false;
    case CandidateKind::HeldPrevious:
        return true;
    case CandidateKind::Raw:
        candidate.score = 0.0f;
        return true;
    case CandidateKind::Snapped:
    case CandidateKind::OnRoute:
    case CandidateKind::RouteAway:
        break;
    }
    candidate.score = Score(kind, candidate, course);
    if (candidate.distance > offRoadDistance) {
        return false;
    }
    return candidate.score > 0.3f;
}
