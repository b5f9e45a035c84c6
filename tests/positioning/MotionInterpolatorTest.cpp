#include "positioning/MotionInterpolator.h"

#include "positioning/MetricFrame.h"
#include "positioning/PathGeometry.h"
#include "positioning/SegmentArea.h"
#include "tests/positioning/MatcherTestSupport.h"

#include <gtest/gtest.h>

using matchertest::At;
using matchertest::FrameAround;

TEST(MotionInterpolatorTest, DistanceAheadExtrapolatesHalfTheSpeedChange) {
    struct Case {
        std::int32_t speed, previous;
        float metres;
    };
    const Case cases[] = {
        {36, 36, 10.0f},  {40, 30, 12.5f},   {30, 40, 6.944f},
        {0, 0, 0.0f},     {37, 36, 10.278f}, // +1/2 truncates to 0
        {36, 37, 10.0f},                     // -1/2 truncates toward zero as well
        {0, 20, -2.778f},                    // braking to a stop: nothing ahead
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MotionInterpolator::DistanceAhead(c.speed, c.previous), c.metres, 0.001f)
            << c.speed << " after " << c.previous;
    }
}

TEST(PathGeometryTest, HeadingsAcrossNorthAreUnwrappedAndInterpolated) {
    const MetricFrame frame = FrameAround(At(0, 100), 400);
    const GeoPointF p = At(0, 0);
    const GeoPointF q = At(-17, 98); // bearing 350
    const GeoPointF r = At(0, 196);  // bearing 10 from q
    const std::vector<SegmentRef> path = {SegmentRef(1, p, q, 0), SegmentRef(2, q, r, 0)};
    PathGeometry g;
    ASSERT_TRUE(g.Build(150.0f, p, path, frame));
    EXPECT_EQ(g.StartHeading(), 350);
    EXPECT_EQ(g.EndHeading(), 370);
    EXPECT_EQ(g.Turn(), 20);
    EXPECT_EQ(g.LastSegment().id, 2);
    const std::int16_t expected[] = {350, 352, 354, 356, 358, 1, 3, 5, 7, 10};
    for (int k = 0; k < PathGeometry::kSteps; ++k) {
        GeoPointF point{};
        std::int16_t heading = 0;
        g.PointAt(k, point, heading);
        EXPECT_EQ(heading, expected[k]) << k;
    }
    // Three points: start, the corner and the point 150 m along.
    ASSERT_EQ(g.Points().size(), 3u);
    EXPECT_NEAR(g.Cumulative()[2], 150.0f, 1e-4f);
}

TEST(PathGeometryTest, FailsForEmptyShortOrNonAdvancingPaths) {
    const MetricFrame frame = FrameAround();
    PathGeometry g;
    EXPECT_FALSE(g.Build(10.0f, At(0, 0), {}, frame));
    // The path ends before the distance is covered.
    EXPECT_FALSE(g.Build(50.0f, At(0, 0), {SegmentRef(1, At(0, 0), At(20, 0), 0)}, frame));
    // A second piece that does not advance.
    const GeoPointF a = At(0, 0);
    GeoPointF nudged = At(20, 0);
    GeoPointF tiny = nudged;
    tiny.x += 1e-9f;
    EXPECT_FALSE(
        g.Build(50.0f, a, {SegmentRef(1, a, nudged, 0), SegmentRef(2, nudged, tiny, 0)}, frame));
}

namespace {

struct Areas {
    MetricFrame frame = FrameAround();
    SegmentArea map{frame};
    SegmentArea route{frame};
    MotionInterpolator interpolator{map, route, frame};
};

MatchPosition Position(const SegmentRef& s, GeoPointF point, std::int16_t speed, bool onRoute) {
    MatchPosition p;
    p.fix.longitude = point.x;
    p.fix.latitude = point.y;
    p.fix.speed = speed;
    MatchCandidate c;
    c.segment = s;
    c.segmentId = s.id;
    c.segmentIdB = s.id;
    c.matchedPoint = point;
    c.speed = speed;
    c.heading = s.Heading(false, false);
    c.onRoute = onRoute ? 1 : 0;
    p.candidates.push_back(c);
    p.matched = 1;
    return p;
}

} // namespace

TEST(MotionInterpolatorTest, TenPointsOverTheNextSecondAlongTheRoad) {
    Areas a;
    const SegmentRef road(3, At(-90, 0), At(90, 0), 0);
    a.map.Segments() = {road};
    const GeoPointF start = At(-20, 0);
    a.interpolator.Run(Position(road, start, 36, false), false);
    ASSERT_TRUE(a.interpolator.HasOutput());
    for (int k = 0; k < 10; ++k) {
        const GeoPointF p = a.interpolator.Points()[k];
        EXPECT_NEAR(a.frame.Distance(start, p), 10.0f * static_cast<float>(k) / 9.0f, 0.05f) << k;
        EXPECT_GE(p.x, start.x);
        EXPECT_NEAR(p.y, start.y, 1e-6f);
        EXPECT_EQ(a.interpolator.Headings()[k], 90);
    }

    // The same point again: no motion, the last animation's end is repeated.
    const GeoPointF end = a.interpolator.Points()[9];
    a.interpolator.Run(Position(road, start, 36, false), false);
    EXPECT_FALSE(a.interpolator.HasOutput());
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(SamePoint(a.interpolator.Points()[k], end)) << k;
    }
}

TEST(MotionInterpolatorTest, StandingOrOffRoadGivesTheMatchedPointTenTimes) {
    Areas a;
    const SegmentRef road(3, At(-90, 0), At(90, 0), 0);
    a.map.Segments() = {road};
    MatchPosition standing = Position(road, At(5, 0), 0, false);
    a.interpolator.Run(standing, false);
    EXPECT_FALSE(a.interpolator.HasOutput());
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(SamePoint(a.interpolator.Points()[k], At(5, 0)));
        EXPECT_EQ(a.interpolator.Headings()[k], 90);
    }
    MatchPosition raw = Position(SegmentRef(), At(8, 3), 50, false);
    raw.Best().heading = 200;
    a.interpolator.Run(raw, false);
    EXPECT_TRUE(SamePoint(a.interpolator.Points()[9], At(8, 3)));
    EXPECT_EQ(a.interpolator.Headings()[9], 200);
}

TEST(MotionInterpolatorTest, ARouteTurningBackOnTheSameRoadRepeatsTheLastPosition) {
    Areas a;
    const GeoPointF west = At(-60, 0), east = At(40, 0);
    const SegmentRef out(5, west, east, 0);
    a.route.Segments() = {out, SegmentRef(5, east, west, 0)};

    a.interpolator.Run(Position(out, At(-50, 0), 36, true), false);
    ASSERT_TRUE(a.interpolator.HasOutput());
    const GeoPointF last = a.interpolator.Points()[9];
    EXPECT_NEAR(a.frame.Distance(At(-50, 0), last), 10.0f, 0.05f);

    std::vector<SegmentRef> path;
    bool uTurn = false;
    EXPECT_TRUE(a.interpolator.RouteWalk(out, At(35, 0), 10.0f, path, uTurn));
    EXPECT_TRUE(uTurn);
    EXPECT_EQ(path.size(), 2u);

    a.interpolator.Run(Position(out, At(35, 0), 36, true), false);
    EXPECT_FALSE(a.interpolator.HasOutput());
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(SamePoint(a.interpolator.Points()[k], last)) << k;
    }
}

TEST(MotionInterpolatorTest, RouteWalkFailsWhenTheRouteEndsFirst) {
    Areas a;
    const SegmentRef only(5, At(-60, 0), At(0, 0), 0);
    a.route.Segments() = {only};
    std::vector<SegmentRef> path;
    bool uTurn = false;
    EXPECT_FALSE(a.interpolator.RouteWalk(only, At(-5, 0), 10.0f, path, uTurn));
    EXPECT_EQ(path.size(), 1u);
    path.clear();
    // A segment not on the route: nothing is walked.
    EXPECT_FALSE(a.interpolator.RouteWalk(SegmentRef(9, At(0, 0), At(10, 0), 0), At(5, 0), 2.0f,
                                          path, uTurn));
    EXPECT_TRUE(path.empty());
}

TEST(MotionInterpolatorTest, MapWalkKeepsToOneWayRestrictionsUnlessIgnored) {
    Areas a;
    const GeoPointF w = At(-50, 0), x = At(0, 0), y = At(50, 0), z = At(0, 50);
    const SegmentRef arriving(1, w, x, 0);
    // Straight on is one-way towards x (digitised y -> x, code 1); left turn is open.
    a.map.Segments() = {arriving, SegmentRef(2, y, x, 1), SegmentRef(3, x, z, 0)};
    struct Case {
        bool ignoreOneWay;
        std::int32_t next;
    };
    for (const Case c : {Case{false, 3}, Case{true, 2}}) {
        std::vector<SegmentRef> path;
        ASSERT_TRUE(a.interpolator.MapWalk(arriving, At(-10, 0), 90, 30.0f, c.ignoreOneWay, path));
        ASSERT_EQ(path.size(), 2u);
        EXPECT_EQ(path[1].id, c.next);
        EXPECT_TRUE(SamePoint(path[1].start, x));
    }
    // A dead end: the walk fails.
    std::vector<SegmentRef> path;
    EXPECT_FALSE(a.interpolator.MapWalk(SegmentRef(3, x, z, 0), At(0, 40), 0, 30.0f, false, path));
}

TEST(MotionInterpolatorTest, MapWalkEndsOnALoopOfTinySegments) {
    Areas a;
    const GeoPointF w = At(-50, 0), x = At(0, 0);
    GeoPointF y = x;
    y.x += 1e-7f; // about a centimetre
    const SegmentRef arriving(1, w, x, 0);
    a.map.Segments() = {arriving, SegmentRef(2, x, y, 0), SegmentRef(3, y, x, 0)};
    std::vector<SegmentRef> path;
    EXPECT_FALSE(a.interpolator.MapWalk(arriving, At(-10, 0), 90, 30.0f, false, path));
    EXPECT_LE(path.size(), a.map.Segments().size() + 1);
}
