#include "positioning/PathContinuation.h"

#include "positioning/MapDatasetRoads.h"
#include "positioning/MetricFrame.h"
#include "positioning/SegmentArea.h"
#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"
#include "tests/support/routing/TownMapGraph.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using matchertest::At;
using matchertest::FrameAround;

TEST(PathContinuationTest, PathsAreRebuiltOnlyNearTheirEnds) {
    struct Case {
        const char* name;
        int endMetres; // the nearest path end ahead of the fix
        std::int16_t speed;
        bool keep;
    };
    const Case cases[] = {
        {"36 km/h, 25 m to go: within 3 s", 25, 36, false},
        {"36 km/h, 35 m to go", 35, 36, true},
        {"36 km/h, 30 m to go: not above 3 s", 30, 36, false},
        {"standing, 21 m to go", 21, 0, true},
        {"standing, 20 m to go: not above 20 m", 20, 0, false},
        {"72 km/h, 50 m to go", 50, 72, false},
    };
    const MetricFrame frame = FrameAround(At(0, 0), 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentRef previous(2, At(-30, 0), At(-10, 0), 0);
        // One path ahead ending at the given distance, one behind that ends farther away.
        const std::vector<PathContinuation::Path> paths = {
            {SegmentRef(4, At(-5, 0), At(c.endMetres, 0), 0)},
            {SegmentRef(6, At(-5, 0), At(0, 90), 0)}};
        EXPECT_EQ(PathContinuation::KeepPaths(paths, previous, At(-1, 0), At(0, 0), c.speed, frame),
                  c.keep);
    }
    // The reach is the nearer of fix and previous point.
    const SegmentRef previous(2, At(-30, 0), At(-10, 0), 0);
    const std::vector<PathContinuation::Path> ahead = {{SegmentRef(4, At(-5, 0), At(35, 0), 0)}};
    EXPECT_FALSE(PathContinuation::KeepPaths(ahead, previous, At(20, 0), At(0, 0), 36, frame));
    // No paths, or paths starting at the previous segment's end: rebuild.
    EXPECT_FALSE(PathContinuation::KeepPaths({}, previous, At(0, 0), At(0, 0), 0, frame));
    const std::vector<PathContinuation::Path> fromEnd = {{SegmentRef(4, At(-10, 0), At(80, 0), 0)}};
    EXPECT_FALSE(PathContinuation::KeepPaths(fromEnd, previous, At(0, 0), At(0, 0), 0, frame));
}

TEST(PathContinuationTest, RemainingLengthAlongAPointList) {
    const std::vector<GeoPointF> points = {At(-50, 0), At(0, 0), At(0, 40)};
    EXPECT_NEAR(PathContinuation::RemainingLength(At(-20, 3), points), 60.0f, 0.5f);
    EXPECT_NEAR(PathContinuation::RemainingLength(At(2, 10), points), 30.0f, 0.5f);
    EXPECT_NEAR(PathContinuation::RemainingLength(At(-80, 0), points), 90.0f, 0.5f);
    EXPECT_EQ(PathContinuation::RemainingLength(At(0, 0), {At(0, 0)}), 0.0f);
}

namespace {

// Roads of about 13.5 m (two characters of 0.0001 degrees of longitude); the vertical roads
// are two rows of 0.0001 degrees of latitude, about 22 m.
constexpr float kStep = 0.0001f;

struct Continuation {
    explicit Continuation(const std::string& drawing, float step = kStep, float lon = 13.40f,
                          float lat = 52.52f)
        : net(ParseTextNetwork(drawing, Options(step, lon, lat))), graph(net.network), roads(net),
          frame(FrameAround(GeoPointF{lon, lat}, 400)), area(frame),
          paths(&graph.graph, &roads, frame) {}

    static TextNetworkOptions Options(float step, float lon, float lat) {
        TextNetworkOptions o;
        o.step = step;
        o.originLon = lon;
        o.originLat = lat;
        return o;
    }

    // The segment of the road from `from` to `to` as the vehicle drove it, and a point on it.
    void RebuildFrom(char from, char to, float along = 0.6f) {
        const GeoPointF a = roads.At(net, from);
        const GeoPointF b = roads.At(net, to);
        const SegmentRef previous(static_cast<std::int32_t>(net.RoadBetween(from, to).linkId), a, b,
                                  0);
        const GeoPointF point{a.x + along * (b.x - a.x), a.y + along * (b.y - a.y)};
        paths.Rebuild(previous, point, area);
    }

    std::uint32_t Road(char a, char b) const { return net.RoadBetween(a, b).linkId; }

    // Each path as the road ids it passes, in order, without repeats.
    std::set<std::vector<std::uint32_t>> RoadSequences() const {
        std::set<std::vector<std::uint32_t>> out;
        for (const PathContinuation::Path& path : paths.Paths()) {
            std::vector<std::uint32_t> ids;
            for (const SegmentRef& s : path) {
                const auto id = static_cast<std::uint32_t>(s.id);
                if (ids.empty() || ids.back() != id) {
                    ids.push_back(id);
                }
            }
            out.insert(ids);
        }
        return out;
    }

    TextNetwork net;
    RouteGraphFixture graph;
    TextRoadObjects roads;
    MetricFrame frame;
    SegmentArea area;
    PathContinuation paths;
};

} // namespace

TEST(PathContinuationTest, BranchesEndTwoJunctionsAheadAndTwoLinkCrossingsDoNotCount) {
    Continuation c("a-b-c-d-e-h\n"
                   "    |   |\n"
                   "    f   g\n");
    ASSERT_TRUE(c.graph.loaded);
    c.RebuildFrom('a', 'b');
    const auto ab = c.Road('a', 'b'), bc = c.Road('b', 'c'), cd = c.Road('c', 'd'),
               de = c.Road('d', 'e'), eh = c.Road('e', 'h'), eg = c.Road('e', 'g');
    // b and d have two links each: only c and e are junctions. The dead end at f ends its
    // branch without a path.
    const std::set<std::vector<std::uint32_t>> expected = {{ab, bc, cd, de, eh},
                                                           {ab, bc, cd, de, eg}};
    EXPECT_EQ(c.RoadSequences(), expected);

    // Every path segment joined the area, and the on-path test finds them either way round.
    size_t total = 0;
    for (const auto& path : c.paths.Paths()) {
        total += path.size();
        for (const SegmentRef& s : path) {
            EXPECT_TRUE(c.paths.OnPath(s));
            EXPECT_TRUE(c.paths.OnPath(s.Reversed()));
        }
    }
    EXPECT_EQ(c.area.Segments().size(), total);
    EXPECT_FALSE(c.paths.OnPath(SegmentRef(static_cast<std::int32_t>(c.Road('c', 'f')),
                                           c.roads.At(c.net, 'c'), c.roads.At(c.net, 'f'), 0)));

    // The paths as points: start and end of each segment.
    std::vector<std::vector<GeoPointF>> points;
    c.paths.PathsAsPoints(points);
    ASSERT_EQ(points.size(), c.paths.Paths().size());
    EXPECT_EQ(points[0].size(), 2 * c.paths.Paths()[0].size());
    EXPECT_TRUE(SamePoint(points[0].back(), c.paths.Paths()[0].back().end));
}

TEST(PathContinuationTest, DrivingTheOtherWayFollowsTheRoadBackward) {
    Continuation c("a-b-c-d-e-h\n"
                   "    |   |\n"
                   "    f   g\n");
    ASSERT_TRUE(c.graph.loaded);
    c.RebuildFrom('h', 'e'); // against the digitised direction of e-h
    const auto he = c.Road('e', 'h'), de = c.Road('d', 'e'), cd = c.Road('c', 'd'),
               bc = c.Road('b', 'c'), cf = c.Road('c', 'f');
    // e is the first junction, c the second; the g branch is a dead end.
    const std::set<std::vector<std::uint32_t>> expected = {{he, de, cd, bc}, {he, de, cd, cf}};
    EXPECT_EQ(c.RoadSequences(), expected);
    for (const auto& path : c.paths.Paths()) {
        // Walked east to west from e.
        EXPECT_TRUE(SamePoint(path[0].end, c.roads.At(c.net, 'e')));
    }
}

TEST(PathContinuationTest, ClosedLinksAndTheRoadArrivedOnAreNeverFollowed) {
    // e-g is one-way towards e: from e it cannot be taken.
    Continuation c("a-b-c-d-e-h\n"
                   "    |   ^\n"
                   "    f   g\n");
    ASSERT_TRUE(c.graph.loaded);
    c.RebuildFrom('a', 'b');
    const auto ab = c.Road('a', 'b'), bc = c.Road('b', 'c'), cd = c.Road('c', 'd'),
               de = c.Road('d', 'e'), eh = c.Road('e', 'h');
    const std::set<std::vector<std::uint32_t>> expected = {{ab, bc, cd, de, eh}};
    EXPECT_EQ(c.RoadSequences(), expected);
}

TEST(PathContinuationTest, LengthLimitEndsABranchAtAHundredMetres) {
    // Long roads (about 68 m each): the second road already reaches 100 m.
    Continuation c("a----------b----------c----------d\n", 0.0001f);
    ASSERT_TRUE(c.graph.loaded);
    c.RebuildFrom('a', 'b', 0.1f);
    const std::set<std::vector<std::uint32_t>> expected = {{c.Road('a', 'b'), c.Road('b', 'c')}};
    EXPECT_EQ(c.RoadSequences(), expected);
    // The step that passes the limit is still part of the path: it ends at c.
    ASSERT_EQ(c.paths.Paths().size(), 1u);
    EXPECT_TRUE(SamePoint(c.paths.Paths()[0].back().end, c.roads.At(c.net, 'c')));
}

TEST(PathContinuationTest, ALoopOfZeroLengthRoadsEndsTheRebuild) {
    // Roads a fraction of a metre long, all crossings with two links: neither length nor
    // depth grows along the loop.
    Continuation c("a-b\n"
                   "| |\n"
                   "c-d\n",
                   0.000002f, 0.5f, 0.5f);
    ASSERT_TRUE(c.graph.loaded);
    for (const TextNetwork::Road& road : c.net.roads) {
        RoadObject object;
        ASSERT_TRUE(c.roads.GetRoad(static_cast<std::int32_t>(road.linkId), object));
        ASSERT_LT(object.length, 1.0f);
    }
    c.roads.lookups = 0;
    c.RebuildFrom('a', 'b');
    EXPECT_TRUE(c.paths.Paths().empty());
    EXPECT_LE(c.roads.lookups, 8u);
}

TEST(PathContinuationTest, NothingIsBuiltWithoutGraphMatchOrRoad) {
    Continuation c("a-b-c-d-e-h\n"
                   "    |   |\n"
                   "    f   g\n");
    ASSERT_TRUE(c.graph.loaded);
    const GeoPointF a = c.roads.At(c.net, 'a'), b = c.roads.At(c.net, 'b');
    const SegmentRef previous(static_cast<std::int32_t>(c.Road('a', 'b')), a, b, 0);
    struct Case {
        const char* name;
        bool satellite;
        bool ignoreOneWay;
        std::int32_t id;
        bool built;
    };
    const Case cases[] = {
        {"satellite fix after a match", true, false, previous.id, true},
        {"dead-reckoned fix", false, false, previous.id, false},
        {"one-way restrictions ignored", true, true, previous.id, false},
        {"no previous match", true, false, -1, false},
        {"previous road unknown to the map data", true, false, 9999, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.paths.Clear();
        c.area.Clear();
        SegmentRef from = previous;
        from.id = k.id;
        c.paths.Decide(k.satellite, from, b, b, 30, k.ignoreOneWay, c.area);
        EXPECT_EQ(!c.paths.Paths().empty(), k.built);
    }

    // A road on the way that the map data cannot supply ends the rebuild without paths.
    c.roads.Remove(static_cast<std::int32_t>(c.Road('c', 'd')));
    c.paths.Clear();
    c.RebuildFrom('a', 'b');
    EXPECT_TRUE(c.paths.Paths().empty());

    PathContinuation noGraph(nullptr, &c.roads, c.frame);
    noGraph.Rebuild(previous, b, c.area);
    EXPECT_TRUE(noGraph.Paths().empty());
}

TEST(PathContinuationTest, KeptPathsJoinTheAreaSegments) {
    Continuation c("a-b-c-d-e-h\n"
                   "    |   |\n"
                   "    f   g\n");
    ASSERT_TRUE(c.graph.loaded);
    c.RebuildFrom('a', 'b');
    ASSERT_FALSE(c.paths.Paths().empty());
    const auto before = c.paths.Paths();
    c.area.Clear();
    // Standing far from the path ends: the paths stay and their segments join.
    const GeoPointF a = c.roads.At(c.net, 'a'), b = c.roads.At(c.net, 'b');
    const SegmentRef previous(static_cast<std::int32_t>(c.Road('a', 'b')), a, b, 0);
    GeoPointF behind = a;
    behind.x -= 0.0002f;
    c.paths.Decide(true, previous, behind, behind, 0, false, c.area);
    EXPECT_EQ(c.paths.Paths().size(), before.size());
    size_t total = 0;
    for (const auto& path : before) {
        total += path.size();
    }
    EXPECT_EQ(c.area.Segments().size(), total);
}

TEST(PathContinuationTest, PathsOnTheFixtureTownFollowBothWaysOnAtTheMillLaneJunction) {
    FixtureTown town;
    std::string error;
    ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
    const TownRouteNetwork net = BuildTownRouteNetwork(town);
    RouteGraphFixture graph(net.network);
    ASSERT_TRUE(graph.loaded);
    TextRoadObjects roads;
    std::int32_t mainWest = -1, mainEast = -1, mill = -1;
    for (const TownRouteNetwork::Piece& piece : net.pieces) {
        RoadObject object;
        object.id = static_cast<std::int32_t>(piece.linkId);
        object.points = piece.points;
        object.attributes = town.objects[piece.object].attributes;
        for (size_t i = 1; i < piece.points.size(); ++i) {
            object.length += static_cast<float>(
                FlatDistance(piece.points[i - 1], piece.points[i].x, piece.points[i].y));
        }
        roads.Add(object);
        const std::string& name = town.objects[piece.object].name;
        if (name == "Main Street") {
            (piece.points.front().x == 13.40f ? mainWest : mainEast) = object.id;
        } else if (name == "Mill Lane") {
            mill = object.id;
        }
    }
    ASSERT_NE(mainWest, -1);
    ASSERT_NE(mainEast, -1);
    ASSERT_NE(mill, -1);

    const GeoPointF junction{13.41f, 52.50f};
    const MetricFrame frame = FrameAround(junction, 400);
    SegmentArea area(frame);
    PathContinuation paths(&graph.graph, &roads, frame);
    // Driving east on Main Street, about 34 m before Mill Lane.
    const SegmentRef previous(mainWest, GeoPointF{13.40f, 52.50f}, junction, 0);
    paths.Rebuild(previous, GeoPointF{13.4095f, 52.50f}, area);
    std::set<std::vector<std::int32_t>> sequences;
    for (const PathContinuation::Path& path : paths.Paths()) {
        std::vector<std::int32_t> ids;
        for (const SegmentRef& s : path) {
            if (ids.empty() || ids.back() != s.id) {
                ids.push_back(s.id);
            }
        }
        sequences.insert(ids);
    }
    const std::set<std::vector<std::int32_t>> expected = {{mainWest, mainEast}, {mainWest, mill}};
    EXPECT_EQ(sequences, expected);
}

namespace {

// The fixture town's real map and its route data: the matcher's roads are the map's objects,
// whose ids are not the network's link ids.
struct TownMapContinuation {
    TownMapContinuation()
        : town(Town()), map(town), roads(*map.dataset),
          frame(FrameAround(GeoPointF{13.41f, 52.50f}, 400)), area(frame),
          paths(map.graph.get(), &roads, frame) {}
    static FixtureTown Town() {
        FixtureTown t;
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, t, error)) << error;
        return t;
    }
    // Whether some path holds the segment from a to b of the object, in travel direction.
    bool PathHolds(const std::string& name, GeoPointF a, GeoPointF b) const {
        for (const PathContinuation::Path& path : paths.Paths()) {
            for (const SegmentRef& s : path) {
                if (s.id == map.Id(name) && std::fabs(s.start.x - a.x) < 2e-6f &&
                    std::fabs(s.start.y - a.y) < 2e-6f && std::fabs(s.end.x - b.x) < 2e-6f &&
                    std::fabs(s.end.y - b.y) < 2e-6f) {
                    return true;
                }
            }
        }
        return false;
    }
    // The map's own points of an object.
    GeoPointF Point(const std::string& name, std::size_t i) {
        RoadObject road;
        EXPECT_TRUE(roads.GetRoad(map.Id(name), road));
        return road.points.at(i);
    }

    FixtureTown town;
    TownMapGraph map;
    MapDatasetRoads roads;
    MetricFrame frame;
    SegmentArea area;
    PathContinuation paths;
};

} // namespace

TEST(PathContinuationTest, OnTheRealMapPathsJoinMapObjectsAndTheirLinks) {
    TownMapContinuation c;
    ASSERT_TRUE(c.map.opened);
    const GeoPointF west = c.Point("Main Street", 0);
    const GeoPointF junction = c.Point("Main Street", 1); // where Mill Lane leaves
    const GeoPointF east = c.Point("Main Street", 2);
    const GeoPointF millNorth = c.Point("Mill Lane", 1);

    struct Case {
        const char* name;
        SegmentRef previous;
        GeoPointF at;
        // Segments (object, from, to) some path must hold, and one no path may hold.
        std::vector<std::tuple<std::string, GeoPointF, GeoPointF>> held;
        std::tuple<std::string, GeoPointF, GeoPointF> notHeld;
    };
    const Case cases[] = {
        // East on Main Street 34 m before Mill Lane: on along Main Street and up Mill Lane,
        // though Main Street runs on past the junction as one object.
        {"east on Main Street",
         SegmentRef(c.map.Id("Main Street"), west, junction, 0),
         GeoPointF{13.4095f, 52.50f},
         {{"Main Street", junction, east}, {"Mill Lane", junction, millNorth}},
         {"Main Street", junction, west}},
        // South on Mill Lane near its end: both ways along Main Street.
        {"south on Mill Lane",
         SegmentRef(c.map.Id("Mill Lane"), millNorth, junction, 0),
         GeoPointF{13.41f, 52.5003f},
         {{"Main Street", junction, east}, {"Main Street", junction, west}},
         {"Mill Lane", junction, millNorth}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.paths.Rebuild(k.previous, k.at, c.area);
        ASSERT_FALSE(c.paths.Paths().empty()) << "no paths built on the real map";
        for (const auto& [name, from, to] : k.held) {
            EXPECT_TRUE(c.PathHolds(name, from, to)) << name;
            // The matcher's segment of the map is on a path.
            EXPECT_TRUE(c.paths.OnPath(SegmentRef(c.map.Id(name), to, from, 0))) << name;
        }
        const auto& [name, from, to] = k.notHeld;
        EXPECT_FALSE(c.PathHolds(name, from, to)) << "the way back on " << name;
    }
}
