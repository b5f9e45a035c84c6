#include "positioning/MatchWeights.h"

#include "positioning/MatchCandidate.h"
#include "positioning/ScoreFunction.h"

#include <gtest/gtest.h>

TEST(ScoreFunctionTest, IsLinearAndClampedToZeroAndOne) {
    const float cases[][3] = {{0.0f, 1.0f, 1.0f},   {45.0f, 0.5f, 0.4375f},
                              {90.0f, 0.0f, 0.0f},  {120.0f, 0.0f, 0.0f},
                              {-10.0f, 1.0f, 1.0f}, {80.0f, 1.0f / 9.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ScoreFunction::Heading()(c[0]), c[1], 1e-6f) << c[0];
        EXPECT_NEAR(ScoreFunction::Distance()(c[0]), c[2], 1e-6f) << c[0];
    }
}

namespace {

MatchCandidate SnappedCandidate(float distance, std::int16_t heading) {
    MatchCandidate c;
    c.segmentId = 42;
    c.segmentIdB = 42;
    c.distance = distance;
    c.heading = heading;
    return c;
}

} // namespace

TEST(MatchWeightsTest, ScoresOfACandidateTenMetresAwayTwentyDegreesOff) {
    struct Case {
        const char* name;
        MatchWeights weights;
        CandidateKind kind;
        float score;
    };
    const Case cases[] = {
        {"moving, off the route", MatchWeights::Moving(), CandidateKind::Snapped, 0.578f},
        {"moving, on the route", MatchWeights::Moving(), CandidateKind::OnRoute, 0.878f},
        {"slow, off the route", MatchWeights::Slow(), CandidateKind::Snapped, 0.593f},
        {"slow, on the route", MatchWeights::Slow(), CandidateKind::OnRoute, 0.893f},
        {"one-way ignored, on the route", MatchWeights::OneWayIgnored(), CandidateKind::OnRoute,
         0.893f},
        {"route segment too far: no bonus", MatchWeights::Moving(), CandidateKind::RouteAway,
         0.578f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchCandidate candidate = SnappedCandidate(10.0f, 20);
        // Course 0 against heading 20, and course 350 against heading 10: both 20 degrees.
        EXPECT_TRUE(c.weights.Accept(c.kind, candidate, 0, 70.0f));
        EXPECT_NEAR(candidate.score, c.score, 0.0006f);
        MatchCandidate across = SnappedCandidate(10.0f, 10);
        EXPECT_NEAR(c.weights.Score(c.kind, across, 350), c.score, 0.0006f);
    }
}

TEST(MatchWeightsTest, AcceptanceByKindDistanceAndScore) {
    struct Case {
        const char* name;
        CandidateKind kind;
        float distance;
        std::int16_t heading;
        bool accepted;
    };
    const Case cases[] = {
        {"near and aligned", CandidateKind::Snapped, 10.0f, 0, true},
        {"beyond the off-road distance", CandidateKind::Snapped, 75.0f, 0, false},
        {"on the route beyond the off-road distance", CandidateKind::OnRoute, 75.0f, 0, false},
        {"score at most 0.3", CandidateKind::Snapped, 60.0f, 60, false},
        {"route bonus lifts it above 0.3", CandidateKind::OnRoute, 60.0f, 60, true},
        {"raw position", CandidateKind::Raw, 75.0f, 0, true},
        {"held previous match", CandidateKind::HeldPrevious, 75.0f, 0, true},
        {"raw position without a match to hold", CandidateKind::RawNoMatch, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchCandidate candidate = SnappedCandidate(c.distance, c.heading);
        EXPECT_EQ(MatchWeights::Moving().Accept(c.kind, candidate, 0, 70.0f), c.accepted);
    }
    // A held match keeps its score; a raw position scores 0; no segment scores 0.
    MatchCandidate held = SnappedCandidate(5.0f, 0);
    held.score = 0.7f;
    MatchWeights::Moving().Accept(CandidateKind::HeldPrevious, held, 0, 70.0f);
    EXPECT_EQ(held.score, 0.7f);
    MatchCandidate noSegment = SnappedCandidate(5.0f, 0);
    noSegment.segmentId = -1;
    EXPECT_FALSE(MatchWeights::Moving().Accept(CandidateKind::OnRoute, noSegment, 0, 70.0f));
    EXPECT_EQ(noSegment.score, 0.0f);
}

TEST(MatchCandidateTest, RawPositionOfAFix) {
    GPSFix fix;
    fix.longitude = 13.5f;
    fix.latitude = 52.25f;
    fix.course = 123;
    fix.speed = 45;
    const MatchCandidate c = MatchCandidate::RawPosition(fix);
    EXPECT_EQ(c.matchedPoint.x, 13.5f);
    EXPECT_EQ(c.matchedPoint.y, 52.25f);
    EXPECT_EQ(c.segmentId, -1);
    EXPECT_EQ(c.segmentIdB, -1);
    EXPECT_EQ(c.heading, 123);
    EXPECT_EQ(c.speed, 45);
    EXPECT_EQ(c.snapped, 0);
    EXPECT_EQ(c.distance, -1.0f);
    EXPECT_EQ(c.score, 0.0f);
    EXPECT_EQ(MatchCandidate().snapped, 1);
}
