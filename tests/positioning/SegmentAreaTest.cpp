#include "positioning/SegmentArea.h"

#include "positioning/MetricFrame.h"
#include "positioning/RoadObjectSource.h"
#include "positioning/SegmentRef.h"
#include "tests/positioning/MatcherTestSupport.h"

#include <gtest/gtest.h>

using matchertest::At;
using matchertest::FrameAround;

TEST(SegmentHeadingTest, RawAndNormalisedHeadingsFollowTheOneWayCode) {
    struct Case {
        const char* name;
        int dx, dy;
        std::int32_t code;
        bool ignoreOneWay;
        int raw;
        int normalised;
    };
    const Case cases[] = {
        {"north", 0, 100, 0, false, 0, 360},
        {"south", 0, -100, 0, false, 180, 180},
        {"east", 100, 0, 0, false, 90, 90},
        {"west, both ways", -100, 0, 0, false, 270, 270},
        {"west, code 3 applies", -100, 0, 3, false, 270, 90},
        {"west, code 3 ignored", -100, 0, 3, true, 270, 270},
        {"east, code 3 applies", 100, 0, 3, false, 90, 270},
        {"south-west folds east", -100, -100, 0, false, 225, 225},
        {"north-west folds east", -100, 100, 1, false, 315, 315},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentRef s(7, At(0, 0), At(c.dx, c.dy), c.code);
        EXPECT_NEAR(s.Heading(false, false), c.raw, 1);
        EXPECT_NEAR(s.Heading(true, c.ignoreOneWay), c.normalised, 1);
    }
}

TEST(SegmentHeadingTest, NormalisedNorthAndSouthAreExact) {
    EXPECT_EQ(SegmentRef(1, At(0, 0), At(0, 50), 0).Heading(true, false), 360);
    EXPECT_EQ(SegmentRef(1, At(0, 50), At(0, 0), 0).Heading(true, false), 180);
}

TEST(SegmentRefTest, ReversingSwapsEndsAndCodesOneAndThree) {
    const std::int32_t codes[][2] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}};
    for (const auto& c : codes) {
        const SegmentRef s(4, At(0, 0), At(10, 0), c[0]);
        const SegmentRef r = s.Reversed();
        EXPECT_EQ(r.oneWay, c[1]);
        EXPECT_TRUE(SamePoint(r.start, s.end));
        EXPECT_TRUE(SamePoint(r.end, s.start));
        EXPECT_FALSE(r == s);
        EXPECT_TRUE(r.Reversed() == s);
    }
    EXPECT_EQ(SegmentRef().id, -1);
    // The code takes no part in equality.
    EXPECT_TRUE(SegmentRef(4, At(0, 0), At(1, 0), 1) == SegmentRef(4, At(0, 0), At(1, 0), 3));
}

TEST(SegmentRefTest, HeadingDifferenceTakesTheShortWayRound) {
    const int cases[][3] = {{10, 350, 20}, {0, 180, 180}, {90, 270, 180},
                            {359, 1, 2},   {45, 45, 0},   {370, 10, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HeadingDifference(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    }
}

TEST(MetricFrameTest, MeasuresMetresInTheQuerySquare) {
    const MetricFrame frame = FrameAround();
    EXPECT_NEAR(frame.Distance(At(0, 0), At(40, 0)), 40.0f, 0.5f);
    EXPECT_NEAR(frame.Distance(At(0, 0), At(0, -30)), 30.0f, 0.5f);
    EXPECT_NEAR(frame.Distance(At(0, 0), At(30, 40)), 50.0f, 0.5f);
    const SegmentRef s(1, At(-50, 10), At(50, 10), 0);
    EXPECT_NEAR(frame.DistanceToSegment(At(0, 0), s), 10.0f, 0.5f);
    EXPECT_NEAR(frame.DistanceToSegment(At(80, 10), s), 30.0f, 0.5f); // clamped to the end
    // Before any query nothing can be measured.
    EXPECT_EQ(MetricFrame().Distance(At(0, 0), At(40, 0)), 0.0f);
}

namespace {

RoadObject EastwardRoad(std::int32_t id, std::int32_t code, int pieces, int pieceLength) {
    RoadObject road;
    road.id = id;
    road.attributes = static_cast<std::uint32_t>(code) << 9;
    for (int i = 0; i <= pieces; ++i) {
        road.points.push_back(At(i * pieceLength - 90, 0));
    }
    road.length = static_cast<float>(pieces * pieceLength);
    return road;
}

} // namespace

TEST(SegmentAreaTest, AddsRoadSegmentsForwardOrReversed) {
    const MetricFrame frame = FrameAround();
    SegmentArea area(frame);
    const RoadObject road = EastwardRoad(12, 1, 3, 20);
    area.AddRoadSegments(road, false, SegmentArea::kNoLimit, nullptr, nullptr);
    ASSERT_EQ(area.Segments().size(), 3u);
    EXPECT_EQ(area.Segments()[0].oneWay, 1);
    EXPECT_TRUE(SamePoint(area.Segments()[0].start, road.points[0]));

    area.Clear();
    std::vector<SegmentRef> out;
    area.AddRoadSegments(road, true, SegmentArea::kNoLimit, nullptr, &out);
    ASSERT_EQ(area.Segments().size(), 3u);
    ASSERT_EQ(out.size(), 3u);
    for (const SegmentRef& s : area.Segments()) {
        EXPECT_EQ(s.oneWay, 3);
        EXPECT_LT(s.end.x, s.start.x); // east to west
        EXPECT_EQ(s.id, 12);
    }
    EXPECT_TRUE(SamePoint(area.Segments()[0].start, road.points[3]));

    // A road of one point adds nothing.
    RoadObject dot;
    dot.id = 3;
    dot.points = {At(0, 0)};
    area.Clear();
    EXPECT_EQ(area.AddRoadSegments(dot, false, 100, nullptr, nullptr), 0);
    EXPECT_TRUE(area.Segments().empty());
}

TEST(SegmentAreaTest, LengthLimitStopsAfterTheStepThatExceedsIt) {
    const MetricFrame frame = FrameAround(At(0, 0), 400);
    SegmentArea area(frame);
    const RoadObject road = EastwardRoad(8, 0, 8, 30); // steps of 30 m
    const std::int32_t length = area.AddRoadSegments(road, false, 100, nullptr, nullptr);
    // 30, 60, 90, 120: the fourth step exceeds 100 and is still included.
    EXPECT_EQ(area.Segments().size(), 4u);
    EXPECT_GT(length, 100);
    EXPECT_LE(length, 121);

    // With a start segment, adding begins at it but the length counts from the first step.
    area.Clear();
    const SegmentRef start(8, road.points[2], road.points[3], 0);
    area.AddRoadSegments(road, false, 100, &start, nullptr);
    ASSERT_EQ(area.Segments().size(), 2u);
    EXPECT_TRUE(area.Segments()[0] == start);
}

TEST(SegmentAreaTest, RankingIsRecomputedOnlyForAnotherPoint) {
    const MetricFrame frame = FrameAround();
    SegmentArea area(frame);
    area.Segments() = {
        SegmentRef(1, At(-50, 30), At(50, 30), 0), SegmentRef(2, At(-50, 10), At(50, 10), 0),
        SegmentRef(3, At(-50, -10), At(50, -10), 0), SegmentRef(4, At(-50, 60), At(50, 60), 0)};
    RankedSegment r;
    ASSERT_TRUE(area.Nearest(At(0, 0), 0, r));
    // Equal distances keep the area order.
    EXPECT_EQ(r.segment.id, 2);
    EXPECT_EQ(r.distance, 10.0f);
    ASSERT_TRUE(area.Nearest(At(0, 0), 1, r));
    EXPECT_EQ(r.segment.id, 3);
    ASSERT_TRUE(area.Nearest(At(0, 0), 3, r));
    EXPECT_EQ(r.segment.id, 4);
    EXPECT_FALSE(area.Nearest(At(0, 0), 4, r));
    EXPECT_EQ(area.RankingsComputed(), 1u);

    GeoPointF moved = At(0, 0);
    moved.y += 1e-5f;
    ASSERT_TRUE(area.Nearest(moved, 0, r));
    EXPECT_EQ(area.RankingsComputed(), 2u);
    ASSERT_TRUE(area.Nearest(At(0, 28), 0, r));
    EXPECT_EQ(r.segment.id, 1);
    EXPECT_EQ(area.RankingsComputed(), 3u);
}

TEST(SegmentAreaTest, SegmentsAtAPointAndTheRouteSegmentThatContinuesACandidate) {
    const MetricFrame frame = FrameAround();
    SegmentArea route(frame);
    const GeoPointF a = At(-60, 0), b = At(0, 0), c = At(60, 0), d = At(60, 60);
    const GeoPointF e = At(0, 60);
    route.Segments() = {SegmentRef(5, a, b, 0), SegmentRef(6, b, c, 0), SegmentRef(6, c, d, 0),
                        SegmentRef(7, d, e, 0), SegmentRef(6, a, b, 0)};
    std::vector<SegmentRef> at;
    ASSERT_TRUE(route.SegmentsAt(c, at));
    EXPECT_EQ(at.size(), 2u);
    EXPECT_FALSE(route.SegmentsAt(At(10, 10), at));

    SegmentRef found;
    // Same road, shared end point, same heading.
    ASSERT_TRUE(route.FindRouteSegment(SegmentRef(6, b, c, 0), found));
    EXPECT_TRUE(found == SegmentRef(6, b, c, 0));
    // The reversed piece heads the other way: not a continuation.
    EXPECT_FALSE(route.FindRouteSegment(SegmentRef(6, c, b, 0), found));
    // A piece sharing only an end point and the heading qualifies too.
    ASSERT_TRUE(route.FindRouteSegment(SegmentRef(6, b, At(30, 0), 0), found));
    EXPECT_TRUE(found == SegmentRef(6, b, c, 0));
    // Road 6's run ends at road 7: its later a-b piece is never looked at.
    EXPECT_FALSE(route.FindRouteSegment(SegmentRef(6, At(-90, 0), a, 0), found));
    EXPECT_FALSE(route.FindRouteSegment(SegmentRef(9, b, c, 0), found));
}
