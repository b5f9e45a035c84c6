// The map matcher's per-fix step on small drawn networks: weight sets by speed, the growing
// query squares, the batch handling, the settings file and the output record.
#include "positioning/MapMatcher.h"

#include "tests/positioning/MatcherTestSupport.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/positioning/TextRoadObjects.h"
#include "tests/support/routing/RouteGraphFixture.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <gtest/gtest.h>

using matchertest::At;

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

// One road east-west through the base point, about 200 m long, and a north-south one that
// crosses it at its east end.
const char* const kCross = "a---------b\n"
                           "          |\n"
                           "          c\n";

struct Scene {
    Scene() : net(ParseTextNetwork(kCross, Options())), roads(net) {}
    static TextNetworkOptions Options() {
        TextNetworkOptions o;
        o.step = 0.0003f;
        o.originLon = matchertest::kBase.x;
        o.originLat = matchertest::kBase.y;
        return o;
    }
    GeoPointF Along(float t) const {
        const GeoPointF a = roads.At(net, 'a');
        const GeoPointF b = roads.At(net, 'b');
        return GeoPointF{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
    std::int32_t East() const {
        return static_cast<std::int32_t>(net.RoadBetween('a', 'b').linkId);
    }

    TextNetwork net;
    TextRoadObjects roads;
};

} // namespace

TEST(MapMatcherTest, TheSpeedOfTheFixChoosesTheWeightSet) {
    Scene scene;
    struct Case {
        std::int16_t speed;
        bool ignoreOneWay;
        int set;
    } cases[] = {{9, false, 1}, {10, false, 0}, {80, false, 0}, {0, false, 1},
                 {9, true, 2},  {10, true, 2},  {80, true, 2}};
    MapMatcher matcher(&scene.roads, nullptr);
    // Three sets that differ, so that the active copy tells which one was taken.
    matcher.SetWeights(0, MatchWeights(0.4f, 0.3f, 0.3f));
    matcher.SetWeights(1, MatchWeights(0.1f, 0.6f, 0.3f));
    matcher.SetWeights(2, MatchWeights(0.25f, 0.45f, 0.3f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h, ignore " << c.ignoreOneWay);
        matcher.SetIgnoreOneWay(c.ignoreOneWay ? 1 : 0);
        matcher.ProcessFixes({Fix(scene.Along(0.5f), c.speed, 90)});
        EXPECT_EQ(matcher.ActiveWeights().headingWeight, matcher.Weights(c.set).headingWeight);
        EXPECT_EQ(matcher.ActiveWeights().distanceWeight, matcher.Weights(c.set).distanceWeight);
    }
}

TEST(MapMatcherTest, EmptySquaresGrowUpToTheLoadAttempts) {
    // A fix 5 km from every road: no square holds a segment, so all three are tried.
    Scene scene;
    const RouteGraphFixture graph(scene.net.network);
    ASSERT_TRUE(graph.loaded);
    struct Case {
        bool withGraph;
        std::int32_t lastSide;
    } cases[] = {{false, 1200}, {true, 600}};
    for (const Case& c : cases) {
        MapMatcher matcher(&scene.roads,
                           c.withGraph ? const_cast<RoutingGraph*>(&graph.graph) : nullptr);
        EXPECT_EQ(matcher.Settings().areaSize, c.withGraph ? 200 : 400);
        matcher.ProcessFixes({Fix(At(0, 5000), 50, 90)});
        EXPECT_EQ(matcher.LastSquareSide(), c.lastSide);
        // A fix on the road stops at the first square.
        matcher.ProcessFixes({Fix(scene.Along(0.5f), 50, 90)});
        EXPECT_EQ(matcher.LastSquareSide(), c.withGraph ? 200 : 400);
    }
    // Removing the graph gives the 400 m square back; adding one the 200 m square.
    MapMatcher matcher(&scene.roads, nullptr);
    matcher.SetRoutingGraph(const_cast<RoutingGraph*>(&graph.graph));
    EXPECT_EQ(matcher.Settings().areaSize, 200);
    matcher.SetRoutingGraph(nullptr);
    EXPECT_EQ(matcher.Settings().areaSize, 400);
}

TEST(MapMatcherTest, ABatchStoresAllButTheNewestUnmatchedAndMatchesTheNewest) {
    Scene scene;
    MapMatcher matcher(&scene.roads, nullptr);
    MatchPosition latest;
    EXPECT_FALSE(matcher.GetLatestPosition(latest));
    GPSPosition empty;
    matcher.GetPosition(empty);
    EXPECT_EQ(empty.elementId, -1);

    EXPECT_EQ(matcher.ProcessFixes({}), 0);
    EXPECT_FALSE(matcher.GetLatestPosition(latest));

    // A few metres north of the road, driving east.
    const GeoPointF off{scene.Along(0.6f).x, At(0, 6, scene.Along(0.6f)).y};
    const int result = matcher.ProcessFixes(
        {Fix(scene.Along(0.4f), 50, 90), Fix(scene.Along(0.5f), 50, 90), Fix(off, 50, 90)});
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(matcher.GetLatestPosition(latest));
    EXPECT_EQ(latest.fix.longitude, off.x);
    ASSERT_FALSE(latest.candidates.empty());
    EXPECT_EQ(latest.Best().segmentId, scene.East());
    GPSPosition position;
    matcher.GetPosition(position);
    EXPECT_EQ(position.elementId, scene.East());
    EXPECT_EQ(position.matchFlag, 1);
    // Snapped onto the road: the matched point lies on its latitude, not the fix's.
    EXPECT_NEAR(position.matchedA.y, scene.Along(0.6f).y, 1e-6);
    EXPECT_NEAR(position.matchedA.x, off.x, 2e-5);
    // Interpolated points move east along the road.
    EXPECT_GT(position.matcherData[9].x, position.matcherData[0].x);
    EXPECT_NEAR(position.matcherData[9].y, scene.Along(0.6f).y, 1e-6);

    // The newest fix at the null position is stored but not matched.
    EXPECT_EQ(matcher.ProcessFixes({Fix(GeoPointF{0.0f, 0.0f}, 50, 90)}), 0);
    ASSERT_TRUE(matcher.GetLatestPosition(latest));
    EXPECT_TRUE(latest.candidates.empty());
    matcher.GetPosition(position);
    EXPECT_EQ(position.elementId, -1);

    // Reset forgets the history.
    matcher.Reset();
    EXPECT_FALSE(matcher.GetLatestPosition(latest));
}

TEST(MapMatcherTest, SettingsOutOfRangeFallBackToTheirDefaults) {
    TempDeviceRoot root;
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, int>> keys;
        MatcherSettings expected;
    };
    MatcherSettings changed;
    changed.areaSize = 10;
    changed.loadAttempts = 1;
    changed.segmentsEvaluated = 5;
    changed.offRoadDistance = 0;
    changed.offRoadCount = 1;
    changed.minSpeed = 0;
    changed.maxHdop = 0;
    changed.recalculateSpeed = true;
    const Case cases[] = {
        {"out of range",
         {{L"AreaSize", 5},
          {L"MaxTryMapDataLoad", 0},
          {L"ReCalcSpeed", 2},
          {L"NumberMapSegmentCheck", 0},
          {L"MaxDistToNonDigitized", -1},
          {L"NumberNonDigitized", 0},
          {L"MinGpsSpeed", -1},
          {L"MaxValidGpsHdop", -1}},
         MatcherSettings()},
        {"lowest values in range",
         {{L"AreaSize", 10},
          {L"MaxTryMapDataLoad", 1},
          {L"ReCalcSpeed", 1},
          {L"NumberMapSegmentCheck", 5},
          {L"MaxDistToNonDigitized", 0},
          {L"NumberNonDigitized", 1},
          {L"MinGpsSpeed", 0},
          {L"MaxValidGpsHdop", 0}},
         changed},
        {"no keys", {}, MatcherSettings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniTextWriter ini;
        ini.Set(L"Other", L"Key", 1);
        for (const auto& [key, value] : c.keys) {
            ini.Set(L"Snaping", key, value);
        }
        ini.WriteTo(root, L"\\GPS\\matcher.ini");
        MapMatcher matcher(nullptr, nullptr);
        matcher.LoadSettings(L"\\GPS\\matcher.ini");
        const MatcherSettings& s = matcher.Settings();
        EXPECT_EQ(s.areaSize, c.expected.areaSize);
        EXPECT_EQ(s.loadAttempts, c.expected.loadAttempts);
        EXPECT_EQ(s.segmentsEvaluated, c.expected.segmentsEvaluated);
        EXPECT_EQ(s.offRoadDistance, c.expected.offRoadDistance);
        EXPECT_EQ(s.offRoadCount, c.expected.offRoadCount);
        EXPECT_EQ(s.minSpeed, c.expected.minSpeed);
        EXPECT_EQ(s.maxHdop, c.expected.maxHdop);
        EXPECT_EQ(s.recalculateSpeed, c.expected.recalculateSpeed);
    }
    // A missing file leaves the defaults.
    MapMatcher matcher(nullptr, nullptr);
    matcher.LoadSettings(L"\\GPS\\missing.ini");
    EXPECT_EQ(matcher.Settings().areaSize, 400);
}

TEST(MapMatcherTest, WeightSetsOutsideTheThreeAreIgnored) {
    MapMatcher matcher(nullptr, nullptr);
    const MatchWeights other(0.1f, 0.1f, 0.8f);
    for (int index : {-1, 3}) {
        matcher.SetWeights(index, other);
        for (int set = 0; set < MapMatcher::kWeightSets; ++set) {
            EXPECT_NE(matcher.Weights(set).routeBonus, 0.8f);
        }
    }
    matcher.SetWeights(2, other);
    EXPECT_EQ(matcher.Weights(2).routeBonus, 0.8f);
    EXPECT_EQ(matcher.Weights(1).routeBonus, 0.3f);
}
