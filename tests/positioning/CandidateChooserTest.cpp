#include "positioning/CandidateChooser.h"

#include "positioning/MapSegmentArea.h"
#include "positioning/MetricFrame.h"
#include "positioning/MotionInterpolator.h"
#include "positioning/PathContinuation.h"
#include "positioning/PositionHistory.h"
#include "positioning/SegmentArea.h"
#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"

#include <gtest/gtest.h>

#include <memory>

using matchertest::At;
using matchertest::FrameAround;

namespace {

GPSFix Fix(GeoPointF p, std::int16_t speed, std::int16_t course, float hdop = 1.0f) {
    GPSFix fix;
    fix.longitude = p.x;
    fix.latitude = p.y;
    fix.positionValid = GPSFix::kSatellitePosition;
    fix.speed = speed;
    fix.course = course;
    fix.hdop = hdop;
    return fix;
}

struct Matcher {
    explicit Matcher(RoutingGraph* graph = nullptr, RoadObjectSource* roads = nullptr,
                     GeoPointF centre = At(0, 0))
        : frame(FrameAround(centre, 400)), paths(graph, roads, frame) {}

    MatchPosition Current(const GPSFix& fix) const {
        MatchPosition p;
        p.fix = fix;
        return p;
    }
    // Stores a matched position with one candidate.
    void Remember(const MatchCandidate& best, std::int16_t course) {
        MatchPosition p;
        p.fix = Fix(best.matchedPoint, best.speed, course);
        p.candidates.push_back(best);
        p.matched = 1;
        history.Add(p);
    }

    MatchWeights weights = MatchWeights::Moving();
    MatcherSettings settings;
    MetricFrame frame;
    PositionHistory history;
    SegmentArea map{frame};
    SegmentArea route{frame};
    PathContinuation paths;
    MotionInterpolator interpolator{map, route, frame};
    CandidateChooser chooser{history, map, route, paths, interpolator, frame, settings};
};

MatchCandidate OnRoad(GeoPointF p, std::int16_t speed, std::uint8_t snapped = 1,
                      const SegmentRef& s = SegmentRef(1, At(-90, 0), At(90, 0), 0)) {
    MatchCandidate c;
    c.matchedPoint = p;
    c.speed = speed;
    c.snapped = snapped;
    c.segment = s;
    c.segmentId = snapped != 0 ? s.id : -1;
    c.distance = 5.0f;
    return c;
}

} // namespace

TEST(CandidateChooserTest, EvaluatedKindsOfTheNearestSegments) {
    struct Case {
        const char* name;
        int distance; // metres north of the road
        bool onRoute;
        bool nearRoads;
        bool turning;
        CandidateKind kind;
        bool accepted;
    };
    const Case cases[] = {
        {"near road", 10, false, true, false, CandidateKind::Snapped, true},
        {"near route", 10, true, true, false, CandidateKind::OnRoute, true},
        {"route 52 m away", 52, true, true, false, CandidateKind::RouteAway, true},
        {"75 m away after matches near roads", 75, false, true, false, CandidateKind::Snapped,
         false},
        {"75 m away off the network", 75, false, false, false, CandidateKind::Raw, true},
        {"turning", 10, false, true, true, CandidateKind::Raw, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matcher m;
        const SegmentRef road(5, At(-90, -c.distance), At(90, -c.distance), 0);
        m.map.Segments() = {road};
        if (c.onRoute) {
            m.route.Segments() = {road};
        }
        const MatchPosition current = m.Current(Fix(At(0, 0), 40, 90));
        MatchCandidate out;
        const CandidateKind kind =
            m.chooser.Evaluate(0, current, c.nearRoads, c.turning, false, out);
        EXPECT_EQ(kind, c.kind);
        EXPECT_NEAR(out.distance, static_cast<float>(c.distance), 1.0f);
        EXPECT_EQ(out.onRoute, kind == CandidateKind::OnRoute ? 1 : 0);
        if (kind == CandidateKind::Raw) {
            EXPECT_EQ(out.segmentId, -1);
            EXPECT_EQ(out.snapped, 0);
            EXPECT_TRUE(SamePoint(out.matchedPoint, current.FixPoint()));
        } else {
            EXPECT_EQ(out.segmentId, 5);
            EXPECT_NEAR(out.heading, 90, 1);
            EXPECT_NEAR(m.frame.Distance(out.matchedPoint, At(0, -c.distance)), 0.0f, 0.5f);
        }
        EXPECT_EQ(m.weights.Accept(kind, out, 90, 70.0f), c.accepted);
        if (kind == CandidateKind::RouteAway) {
            EXPECT_LT(out.score, 0.3f + 0.35f); // no route bonus
        }
    }
}

TEST(CandidateChooserTest, ASegmentDrivenAgainstItsDigitisationIsTurnedRound) {
    Matcher m;
    m.map.Segments() = {SegmentRef(5, At(90, -10), At(-90, -10), 0)};
    MatchCandidate out;
    ASSERT_EQ(m.chooser.Evaluate(0, m.Current(Fix(At(0, 0), 40, 90)), true, false, false, out),
              CandidateKind::Snapped);
    EXPECT_LT(out.segment.start.x, out.segment.end.x);
    EXPECT_NEAR(out.heading, 90, 1);
    EXPECT_EQ(m.chooser.Evaluate(1, m.Current(Fix(At(0, 0), 40, 90)), true, false, false, out),
              CandidateKind::Raw); // no second segment
}

TEST(CandidateChooserTest, TheBestCandidateComesFirst) {
    Matcher m;
    m.map.Segments() = {SegmentRef(5, At(-90, 30), At(90, 30), 0),
                        SegmentRef(6, At(-90, -8), At(90, -8), 0),
                        SegmentRef(7, At(-90, 60), At(90, 80), 0)};
    m.route.Segments() = {SegmentRef(5, At(-90, 30), At(90, 30), 0)};
    MatchPosition current = m.Current(Fix(At(0, 0), 40, 90));
    ASSERT_EQ(m.chooser.Choose(current, m.weights, false), 1);
    EXPECT_EQ(current.matched, 1);
    ASSERT_EQ(current.candidates.size(), 3u);
    // The route segment 30 m away beats the nearer road by its bonus.
    EXPECT_EQ(current.candidates[0].segmentId, 5);
    EXPECT_EQ(current.candidates[1].segmentId, 6);
    EXPECT_EQ(current.candidates[2].segmentId, 7);
    EXPECT_GE(current.candidates[0].score, current.candidates[1].score);
    EXPECT_GE(current.candidates[1].score, current.candidates[2].score);
}

TEST(CandidateChooserTest, UnusableFixesHoldThePreviousMatch) {
    struct Case {
        const char* name;
        std::int16_t speed;
        float hdop;
        bool hasPrevious;
        bool held;
    };
    const Case cases[] = {
        {"HDOP above the limit", 40, 60.0f, true, true},
        {"HDOP unknown", 40, -1.0f, true, true},
        {"2 km/h after moving", 2, 1.0f, true, true},
        {"moving with a good HDOP", 40, 1.0f, true, false},
        {"HDOP above the limit, nothing to hold", 40, 60.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matcher m;
        m.map.Segments() = {SegmentRef(6, At(-90, -50), At(90, -50), 0)};
        if (c.hasPrevious) {
            m.Remember(OnRoad(At(-30, 0), 40), 90);
        }
        MatchPosition current = m.Current(Fix(At(0, 0), c.speed, 90, c.hdop));
        ASSERT_EQ(m.chooser.Choose(current, m.weights, false), 1);
        ASSERT_EQ(current.candidates.size(), 1u);
        const MatchCandidate& best = current.Best();
        if (c.held) {
            EXPECT_TRUE(SamePoint(best.matchedPoint, At(-30, 0)));
            EXPECT_EQ(best.segmentId, 1);
            EXPECT_EQ(best.speed, c.speed);
        } else if (c.hasPrevious) {
            EXPECT_EQ(best.segmentId, 6);
        } else {
            // Nothing to hold: the raw position, marked as the fallback.
            EXPECT_EQ(best.segmentId, -1);
            EXPECT_EQ(best.extraValue, MatchCandidate::kFallbackExtra);
            EXPECT_TRUE(SamePoint(best.matchedPoint, current.FixPoint()));
        }
    }
}

TEST(CandidateChooserTest, CourseChangesWhileUnsnappedKeepReportingRawPositions) {
    struct Case {
        std::int16_t course;
        bool raw;
    };
    // Courses 90, 93, 96 sum to 6; the current course adds its difference from 96.
    for (const Case c : {Case{97, true}, Case{96, false}, Case{95, true}}) {
        SCOPED_TRACE(c.course);
        Matcher m;
        m.map.Segments() = {SegmentRef(6, At(-90, -10), At(90, -10), 0)};
        for (std::int16_t course : {90, 93, 96}) {
            m.Remember(OnRoad(At(-20, 0), 40, 0), course);
        }
        MatchPosition current = m.Current(Fix(At(0, 0), 40, c.course));
        ASSERT_EQ(m.chooser.Choose(current, m.weights, false), 1);
        EXPECT_EQ(current.Best().segmentId == -1, c.raw);
        // With one-way restrictions ignored, turning is never detected.
        MatchPosition again = m.Current(Fix(At(0, 0), 40, c.course));
        ASSERT_EQ(m.chooser.Choose(again, m.weights, true), 1);
        EXPECT_EQ(again.Best().segmentId, 6);
    }
}

TEST(CandidateChooserTest, AFixAtTheNullPositionIsNotMatched) {
    Matcher m;
    m.map.Segments() = {SegmentRef(6, At(-90, -10), At(90, -10), 0)};
    MatchPosition current = m.Current(Fix(GeoPointF{0.2f, 0.3f}, 40, 90));
    EXPECT_EQ(m.chooser.Choose(current, m.weights, false), 0);
    EXPECT_TRUE(current.candidates.empty());
    EXPECT_EQ(current.matched, 0);
}

TEST(CandidateChooserTest, DeadReckonedFixesMoveAlongTheRoute) {
    const SegmentRef first(5, At(-90, 0), At(0, 0), 0);
    const SegmentRef second(6, At(0, 0), At(0, 90), 0);
    struct Case {
        const char* name;
        float distance;
        bool withRoute;
        bool destination;
        bool held;
    };
    const Case cases[] = {
        {"20 m along", 20.0f, true, false, false},
        {"100 m along: past the end", 200.0f, true, true, false},
        {"no route", 20.0f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matcher m;
        if (c.withRoute) {
            m.route.Segments() = {first, second};
            m.route.SetDestination(second);
        }
        MatchCandidate previous = OnRoad(At(-10, 0), 40, 1, first);
        previous.onRoute = 1;
        m.Remember(previous, 90);
        GPSFix fix = Fix(At(-10, 0), 40, 90);
        fix.positionValid = GPSFix::kDeadReckoned;
        fix.extraValue = c.distance;
        MatchPosition current = m.Current(fix);
        ASSERT_EQ(m.chooser.Choose(current, m.weights, false), 1);
        const MatchCandidate& best = current.Best();
        if (c.held) {
            EXPECT_TRUE(SamePoint(best.matchedPoint, At(-10, 0)));
            continue;
        }
        EXPECT_EQ(best.onRoute, 1);
        EXPECT_EQ(best.segmentId, 6);
        EXPECT_EQ(best.distance, 0.0f);
        if (c.destination) {
            EXPECT_TRUE(SamePoint(best.matchedPoint, second.end));
            EXPECT_EQ(best.speed, 0);
        } else {
            // 10 m to the corner, then 10 m north.
            EXPECT_NEAR(m.frame.Distance(best.matchedPoint, At(0, 10)), 0.0f, 0.5f);
            EXPECT_EQ(best.speed, 40);
            EXPECT_NEAR(best.heading, 0, 1);
        }
    }
}

TEST(CandidateChooserTest, CandidatesOnAContinuationPathArePreferredWithinThePathDistance) {
    struct Case {
        const char* name;
        int south;       // metres of the fix south of the drawn road
        bool preferPath; // else the paths are emptied
    };
    const Case cases[] = {{"path 30 m away", 30, true}, {"path 60 m away", 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextNetworkOptions options;
        options.step = 0.0001f;
        const TextNetwork net = ParseTextNetwork("a-b-c-d-e-h\n"
                                                 "    |   |\n"
                                                 "    f   g\n",
                                                 options);
        RouteGraphFixture graph(net.network);
        ASSERT_TRUE(graph.loaded);
        TextRoadObjects roads(net);
        const GeoPointF a = roads.At(net, 'a'), b = roads.At(net, 'b');
        const GeoPointF fixPoint = At(20, -c.south, a);
        Matcher m(&graph.graph, &roads, fixPoint);
        const SegmentRef previous(static_cast<std::int32_t>(net.RoadBetween('a', 'b').linkId), a, b,
                                  0);
        m.paths.Rebuild(previous, b, m.map);
        ASSERT_FALSE(m.paths.Paths().empty());
        // A road off the paths, 5 m from the fix.
        m.map.Segments().push_back(
            SegmentRef(999, At(0, 5 - c.south, a), At(40, 5 - c.south, a), 0));

        MatchPosition current = m.Current(Fix(fixPoint, 40, 90));
        ASSERT_EQ(m.chooser.Choose(current, m.weights, false), 1);
        const auto bc = static_cast<std::int32_t>(net.RoadBetween('b', 'c').linkId);
        if (c.preferPath) {
            EXPECT_EQ(current.Best().segmentId, bc);
            EXPECT_FALSE(m.paths.Paths().empty());
            bool sawOffPath = false;
            for (const MatchCandidate& k : current.candidates) {
                if (k.segmentId == 999) {
                    sawOffPath = true;
                    EXPECT_EQ(k.score, 0.0f);
                }
            }
            EXPECT_TRUE(sawOffPath);
        } else {
            EXPECT_EQ(current.Best().segmentId, 999);
            EXPECT_TRUE(m.paths.Paths().empty());
        }
    }
}

TEST(MapSegmentAreaTest, GathersTheRoadsAroundTheFixAndJoinsThePaths) {
    TextNetworkOptions options;
    options.step = 0.0001f;
    const TextNetwork net = ParseTextNetwork("a-b-c-d-e-h\n"
                                             "    |   |\n"
                                             "    f   g\n",
                                             options);
    RouteGraphFixture graph(net.network);
    ASSERT_TRUE(graph.loaded);
    TextRoadObjects roads(net);
    const GeoPointF a = roads.At(net, 'a'), b = roads.At(net, 'b');
    MetricFrame frame;
    frame.SetScale(200.0f);
    PathContinuation paths(&graph.graph, &roads, frame);
    MapSegmentArea area(frame, &roads, paths);
    const SegmentRef previous(static_cast<std::int32_t>(net.RoadBetween('a', 'b').linkId), a, b, 0);
    MatchPosition position;
    position.fix = Fix(At(10, -3, a), 40, 90);

    // Without a previous match only the query's segments: one per road in the square.
    ASSERT_TRUE(area.Gather(SegmentRef(), b, 200, position, false, true));
    EXPECT_EQ(area.Segments().size(), net.roads.size());
    EXPECT_TRUE(paths.Paths().empty());
    EXPECT_NEAR(frame.Distance(At(0, 0, a), At(50, 0, a)), 50.0f, 0.5f);

    // After a match the paths are built and their segments join.
    ASSERT_TRUE(area.Gather(previous, b, 200, position, false, true));
    EXPECT_FALSE(paths.Paths().empty());
    EXPECT_GT(area.Segments().size(), net.roads.size());

    // Nothing around the fix (or a fix at the null position): false.
    MatchPosition far = position;
    far.fix = Fix(At(5000, 5000, a), 40, 90);
    EXPECT_FALSE(area.Gather(previous, b, 200, far, false, true));
    MatchPosition null = position;
    null.fix = Fix(GeoPointF{0.1f, 0.1f}, 40, 90);
    EXPECT_FALSE(area.Gather(previous, b, 200, null, false, true));
    MapSegmentArea noRoads(frame, nullptr, paths);
    EXPECT_FALSE(noRoads.Gather(previous, b, 200, position, false, true));
}
