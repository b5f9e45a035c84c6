#include "guidance/ManoeuvreFinder.h"

#include "guidance/AdviceItem.h"
#include "guidance/AdviceKind.h"
#include "tests/support/guidance/StepRoute.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kLon = 13.40f;
constexpr float kLat = 52.52f;
constexpr float d = 0.001f;

// North to a junction, then on to a point given as offsets from the junction.
RouteSteps TurnAt(float dx, float dy, std::vector<float> others) {
    return MakeStepRoute(kLon, kLat,
                         {{kLon, kLat + d, 111, L"Mill Lane", {}},
                          {kLon + dx, kLat + d + dy, 100, L"High Street", std::move(others)}});
}

TEST(ManoeuvreFinderTest, TurnsAreClassifiedByTheirAngle) {
    struct Case {
        const char* name;
        float dx, dy;
        std::int32_t kind; // 0: no manoeuvre before the arrival
    } cases[] = {
        {"straight on", 0.0f, d, 0},
        {"slight right", d, d, AdviceKind::SlightRight},
        {"right", d, 0.0f, AdviceKind::Right},
        {"sharp right", d, -d, AdviceKind::SharpRight},
        {"slight left", -d, d, AdviceKind::SlightLeft},
        {"left", -d, 0.0f, AdviceKind::Left},
        {"sharp left", -d, -d, AdviceKind::SharpLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(TurnAt(c.dx, c.dy, {90.0f}));
        ASSERT_EQ(m.size(), c.kind == 0 ? 1u : 2u);
        EXPECT_EQ(m.back().kind, AdviceKind::Arrival);
        if (c.kind != 0) {
            EXPECT_EQ(m[0].kind, c.kind);
            EXPECT_EQ(m[0].step, 1u);
            EXPECT_EQ(m[0].distance, 111);
            EXPECT_EQ(m[0].itemType, AdviceItem::kJunction);
            EXPECT_EQ(m[0].street, L"High Street");
        }
    }
}

TEST(ManoeuvreFinderTest, AnglesAreSeenFromTheArrivingRoad) {
    // Arriving westwards: a turn to the north is a right turn, and the road to the south an
    // arm on the left.
    const RouteSteps route = MakeStepRoute(
        kLon, kLat, {{kLon - d, kLat, 68, L"", {}}, {kLon - d, kLat + d, 111, L"", {180.0f}}});
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, AdviceKind::Right);
    EXPECT_NEAR(m[0].exitAngle, 90.0f, 0.01f);
    ASSERT_EQ(m[0].armAngles.size(), 1u);
    EXPECT_NEAR(m[0].armAngles[0], 270.0f, 0.01f);
}

TEST(ManoeuvreFinderTest, StayingOnAStreetThroughASlightBendNeedsNoAdvice) {
    struct Case {
        const char* name;
        const wchar_t* before;
        const wchar_t* after;
        float dx, dy;
        std::int32_t kind; // 0: no manoeuvre before the arrival
    } cases[] = {
        {"same street, slight", L"Main Street", L"Main Street", d, d, 0},
        {"same street, turning", L"Main Street", L"Main Street", d, 0.0f, AdviceKind::Right},
        {"other street, slight", L"Main Street", L"Mill Lane", d, d, AdviceKind::SlightRight},
        {"no names, slight", L"", L"", d, d, AdviceKind::SlightRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteSteps route =
            MakeStepRoute(kLon, kLat,
                          {{kLon, kLat + d, 111, c.before, {}},
                           {kLon + c.dx, kLat + d + c.dy, 100, c.after, {90.0f}}});
        const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
        ASSERT_EQ(m.size(), c.kind == 0 ? 1u : 2u);
        if (c.kind != 0) {
            EXPECT_EQ(m[0].kind, c.kind);
        }
    }
}

TEST(ManoeuvreFinderTest, ABendWithoutOtherRoadsNeedsNoAdvice) {
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(TurnAt(d, 0.0f, {}));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, AdviceKind::Arrival);
    EXPECT_EQ(m[0].distance, 211);
    EXPECT_EQ(m[0].time, 21);
    EXPECT_EQ(m[0].itemType, AdviceItem::kNoArms);
}

TEST(ManoeuvreFinderTest, DrivingBackOnTheSameRoadIsAUTurn) {
    // Both directions of one road (ids 2k and 2k + 1), and the same link driven on again.
    for (std::uint32_t back : {103u, 102u}) {
        SCOPED_TRACE(back);
        const RouteSteps route = MakeStepRoute(kLon, kLat,
                                               {{kLon, kLat + d, 111, L"", {}, false, 102},
                                                {kLon, kLat, 111, L"Mill Lane", {}, false, back}});
        const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].kind, AdviceKind::UTurn);
        EXPECT_EQ(m[0].itemType, AdviceItem::kUTurn);
        EXPECT_LT(m[0].uTurnValue, 0.0f);
        EXPECT_EQ(m[0].exitAngle, 180.0f);
    }
}

TEST(ManoeuvreFinderTest, ARingOfOneWayRoadsIsARoundaboutWithItsExitCounted) {
    // East into a counter-clockwise ring around (kLon + 2d, kLat): in at its west corner, on
    // past the south corner (an exit leaves there), out at the east corner towards the east.
    const RouteSteps route = MakeStepRoute(kLon, kLat,
                                           {{kLon + d, kLat, 68, L"West Road", {}},
                                            {kLon + 2 * d, kLat - d, 100, L"", {0.0f}, true},
                                            {kLon + 3 * d, kLat, 100, L"", {180.0f}, true},
                                            {kLon + 4 * d, kLat, 68, L"East Road", {0.0f}}});
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, AdviceKind::Roundabout);
    EXPECT_EQ(m[0].itemType, AdviceItem::kRoundabout);
    EXPECT_EQ(m[0].step, 3u);
    EXPECT_EQ(m[0].exit, 2);
    EXPECT_EQ(m[0].roundaboutDirection, 1);
    EXPECT_NEAR(m[0].exitAngle, 0.0f, 0.01f);
    ASSERT_EQ(m[0].armAngles.size(), 1u);
    EXPECT_NEAR(m[0].armAngles[0], 90.0f, 0.01f);
    EXPECT_EQ(m[0].street, L"East Road");
    EXPECT_EQ(m[0].distance, 268);
}

TEST(ManoeuvreFinderTest, AOneWayStreetThatDoesNotTurnIsNoRoundabout) {
    const RouteSteps route = MakeStepRoute(kLon, kLat,
                                           {{kLon + d, kLat, 68, L"", {}},
                                            {kLon + 2 * d, kLat, 68, L"", {0.0f}, true},
                                            {kLon + 3 * d, kLat, 68, L"", {0.0f}, true},
                                            {kLon + 3 * d, kLat + d, 111, L"", {0.0f}}});
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, AdviceKind::Left);
    EXPECT_EQ(m[0].step, 3u);
}

TEST(ManoeuvreFinderTest, ALongCurvingCarriagewayIsNoRoundabout) {
    // 20 one-way elements of 100 m, each bending 5 degrees to the left (100 degrees in all),
    // with a road leaving at every junction, then a two-way road on.
    std::vector<StepLeg> legs;
    float lon = kLon;
    float lat = kLat;
    float heading = 90.0f;
    const float metresPerDegree = 111195.0f;
    for (int k = 0; k < 21; ++k) {
        const float rad = heading * 3.14159265f / 180.0f;
        lon += 100.0f * std::sin(rad) / (metresPerDegree * std::cos(kLat * 3.14159265f / 180.0f));
        lat += 100.0f * std::cos(rad) / metresPerDegree;
        legs.push_back({lon, lat, 100, L"", {heading + 90.0f}, k < 20});
        heading -= 5.0f;
    }
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(MakeStepRoute(kLon, kLat, legs));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, AdviceKind::Arrival);
}

TEST(ManoeuvreFinderTest, ShapesGiveTheHeadingsWhereTheyAreKnown) {
    // The elements' start points alone make this a left turn; the first element's shape runs
    // past the junction and back, so it arrives westwards and the road north is a right turn.
    RouteSteps route = MakeStepRoute(
        kLon, kLat, {{kLon + d, kLat, 68, L"", {}}, {kLon + d, kLat + d, 111, L"", {90.0f}}});
    route.steps[0].shape = {{kLon, kLat}, {kLon + 2 * d, kLat}, {kLon + d, kLat}};
    const std::vector<Manoeuvre> m = ManoeuvreFinder::Find(route);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, AdviceKind::Right);
    EXPECT_NEAR(m[0].exitAngle, 90.0f, 0.01f);
}

TEST(ManoeuvreFinderTest, AnEmptyRouteHasNoManoeuvre) {
    EXPECT_TRUE(ManoeuvreFinder::Find(RouteSteps{}).empty());
}

} // namespace
