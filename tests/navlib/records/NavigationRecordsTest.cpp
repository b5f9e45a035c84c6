/*
 * Pins down the rounding of the screen rectangle helpers, the starting values of the navigation
 * records, and how RouteResult shares reference-counted objects. The first tests compare plain
 * values; the last one builds results around a CountingRoute and follows both the use counts of
 * the pointers and the global liveRoutes counter. That counter has to be back at 0 once the
 * records have left their scope, so a test that creates routes must also let them go before it
 * ends.
 */
#include "navlib/records/GPSFix.h"
#include "navlib/records/GPSPosition.h"
#include "navlib/records/RouteCalculationParameters.h"
#include "navlib/records/RouteResult.h"
#include "navlib/records/ScreenRects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>

namespace {

// Counts the live objects so that the tests see when a record releases them.
int liveRoutes = 0;

// A route without elements whose constructor and destructor keep liveRoutes in step with the
// objects that exist. Copies are made through the constructor in NewFromStart() and Clone(), so
// they are counted as well.
class CountingRoute : public Route {
public:
    explicit CountingRoute(int start = 0) : start(start) { ++liveRoutes; }
    ~CountingRoute() override { --liveRoutes; }
    // Marks the new cursor with 1 whatever this object holds, whereas Clone() passes its own mark
    // on; this is what lets a test tell the two ways of copying apart.
    RoutePtr NewFromStart() const override { return RoutePtr(new CountingRoute(1)); }
    RoutePtr Clone() const override { return RoutePtr(new CountingRoute(start)); }
    bool Next() override { return false; }
    // The pointer leads into this object, so it is good only as long as the route itself lives.
    const RouteElement* GetCurrent() override { return &none; }
    bool IsValid() override { return false; }
    void GetJunctionLinks(std::list<JunctionLink>& a, std::list<JunctionLink>& b) override {
        a.clear();
        b.clear();
    }
    bool GetShapeOf(const TaggedGeoPointF&, std::vector<GeoPointF>& out) override {
        out.clear();
        return false;
    }
    bool Previous() override { return false; }
    RouteElement none;
    int start; // 1 for a cursor made from the start
};

// A projection that maps a geographic point to (2x + 1, -y) hundredths of a pixel.
struct FakeProjection {
    // The two axes are treated differently, so swapped or unconverted coordinates cannot give the
    // expected result by chance.
    GeoPoint GeoToScreen(const GeoPoint& p) const { return GeoPoint{2 * p.x + 1, -p.y}; }
};

} // namespace

// The pairs on either side of a half show the rule: 149 is 1.49 and gives 1, 150 is 1.5 and gives
// 2, and negative values mirror this. The two limits guard against overflow: adding 50 to
// INT32_MAX in 32 bits before dividing would wrap, while the right answer for 21474836.47 is
// 21474836.
TEST(ScreenRectsTest, DivisionRoundsHalfAwayFromZero) {
    struct Case {
        std::int32_t value;
        std::int32_t expected;
    };
    const Case cases[] = {{150, 2},
                          {-150, -2},
                          {149, 1},
                          {-149, -1},
                          {0, 0},
                          {50, 1},
                          {-50, -1},
                          {49, 0},
                          {-49, 0},
                          {100, 1},
                          {INT32_MAX, 21474836},
                          {INT32_MIN, -21474836}};
    for (const Case& c : cases) {
        EXPECT_EQ(DivideBy100(c.value), c.expected) << c.value;
    }
    const GeoPoint a = DividePointBy100(GeoPoint{-50, 50});
    EXPECT_EQ(a.x, -1);
    EXPECT_EQ(a.y, 1);
    const GeoPoint b = DividePointBy100(GeoPoint{49, -49});
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    // Each edge is rounded by itself: 12.49 goes down to 12, and -12.5 goes away from zero to -13.
    EXPECT_EQ(DivideRectBy100(GeoRect{150, -150, 1249, -1250}), (GeoRect{2, -2, 12, -13}));
}

TEST(ScreenRectsTest, CornersGoThroughTheProjection) {
    // The corner (10, 20) becomes (2 * 10 + 1, -20) = (21, -20), and (30, 40) becomes (61, -40).
    const GeoRect screen = ConvertRectCorners(FakeProjection{}, GeoRect{10, 20, 30, 40});
    EXPECT_EQ(screen, (GeoRect{21, -20, 61, -40}));
}

TEST(NavigationRecordsTest, FreshFixCarriesTheNoFixDefaults) {
    const GPSFix fix;
    EXPECT_EQ(fix.longitude, 0.0f);
    EXPECT_EQ(fix.latitude, 0.0f);
    EXPECT_EQ(fix.positionValid, -1);
    EXPECT_EQ(fix.altitude, -5000.0f);
    EXPECT_EQ(fix.reserved, -1);
    EXPECT_EQ(fix.satellites, -1);
    EXPECT_EQ(fix.course, 0);
    EXPECT_EQ(fix.courseValid, -1);
    EXPECT_EQ(fix.speed, 0);
    EXPECT_EQ(fix.speedValid, -1);
    EXPECT_EQ(fix.hdop, -1.0f);
    EXPECT_EQ(fix.utcTime, 0u);
    EXPECT_EQ(fix.tickCount, 0u);
    EXPECT_EQ(fix.extraValue, -1.0f);
    EXPECT_EQ(fix.status, 'Y');
    EXPECT_EQ(fix.fixMode, 1);
    EXPECT_STREQ(fix.dateText, L"000000");
    EXPECT_STREQ(fix.timeText, L"000000");
}

TEST(NavigationRecordsTest, PositionStartsUnmatchedAndCopiesEveryField) {
    GPSPosition position;
    EXPECT_EQ(position.elementId, -1);
    EXPECT_EQ(position.elementIdB, -1);
    EXPECT_EQ(position.matchValueA, 0);
    EXPECT_EQ(position.roadSpeed, 0);
    EXPECT_EQ(position.matchFlag, 0);
    EXPECT_EQ(position.matchedA.x, 0.0f);
    EXPECT_EQ(position.matchedC.y, 0.0f);
    EXPECT_EQ(position.fix.hdop, -1.0f);

    position.fix.longitude = 13.4f;
    std::wcscpy(position.fix.timeText, L"123456");
    position.matchedB = GeoPointF{1.5f, 2.5f};
    position.elementId = 77;
    // Slot 9 is filled in both arrays so that a copy which takes over just the first elements is
    // noticed.
    position.matcherData[9] = GeoPointF{3.0f, 4.0f};
    position.matcherText[9] = 270;
    GPSPosition copy;
    copy = position;
    EXPECT_EQ(copy.fix.longitude, 13.4f);
    EXPECT_STREQ(copy.fix.timeText, L"123456");
    EXPECT_EQ(copy.matchedB.y, 2.5f);
    EXPECT_EQ(copy.elementId, 77);
    EXPECT_EQ(copy.matcherData[9].x, 3.0f);
    EXPECT_EQ(copy.matcherText[9], 270);
}

TEST(NavigationRecordsTest, ParametersTakeTheirDefaults) {
    const RouteCalculationParameters p(1, 12);
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.profileFlag, 12);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(p.speedsA[i], 0);
        EXPECT_EQ(p.speedsB[i], 0);
        EXPECT_EQ(p.reservedA[i], 0);
        EXPECT_EQ(p.reservedB[i], 0);
    }
    for (float factor : p.factors) {
        EXPECT_EQ(factor, 1.0f);
    }
    EXPECT_EQ(p.valueC, 0);
    EXPECT_EQ(p.valueD, 0);
    EXPECT_EQ(p.weightA, 0.25f);
    // The f suffix matters: 0.3 has no exact binary form, so comparing the float with a double 0.3
    // would fail.
    EXPECT_EQ(p.weightB, 0.3f);
    EXPECT_EQ(p.enabled, 1);
}

TEST(NavigationRecordsTest, ResultsShareTheirRouteAndReleaseItLast) {
    {
        const RouteResult empty(RouteResult::kNoRoute);
        EXPECT_EQ(empty.code, 1);
        EXPECT_TRUE(empty.route.IsEmpty());
        EXPECT_EQ(empty.length, 0);
        EXPECT_EQ(empty.travelTime, 0);
        EXPECT_TRUE(empty.startPoint.IsEmpty());
        EXPECT_TRUE(empty.destinationPoint.IsEmpty());

        RoutePtr route(new CountingRoute);
        RoutePointPtr start(new RoutePoint);
        RoutePointPtr target(new RoutePoint);
        RouteResult result(RouteResult::kCalculated, route, 1200, 95, start, target);
        // Gives up the local reference, not the object. The result is then the sole holder of the
        // route, while start is still held here too, hence the counts 1 and 2 below.
        route.release();
        EXPECT_EQ(liveRoutes, 1);
        EXPECT_EQ(result.route.useCount(), 1);
        EXPECT_EQ(result.startPoint.useCount(), 2);

        RouteResult copy(result);
        EXPECT_EQ(copy.route.useCount(), 2);
        EXPECT_EQ(copy.length, 1200);
        EXPECT_EQ(copy.travelTime, 95);

        // Starts with a different code, so the 8 checked below must have come from the assignment.
        RouteResult other(5);
        other = copy;
        EXPECT_EQ(other.code, 8);
        EXPECT_EQ(other.route.useCount(), 3);
        other = other; // re-pointing to the same records changes no count
        EXPECT_EQ(other.route.useCount(), 3);
        // Assigning a result without a route has to drop the old reference: the count goes from 3
        // back to 2.
        other = empty;
        EXPECT_TRUE(other.route.IsEmpty());
        EXPECT_EQ(copy.route.useCount(), 2);

        // The geometry is a new cursor from the route's start; none without a route.
        const RoutePtr geometry = copy.getRouteGeometry();
        ASSERT_TRUE(geometry);
        EXPECT_NE(geometry.get(), copy.route.get());
        // A start of 1 proves that the cursor came from NewFromStart(); a clone of this route
        // would carry 0.
        EXPECT_EQ(static_cast<CountingRoute*>(geometry.get())->start, 1);
        EXPECT_EQ(liveRoutes, 2);
        EXPECT_TRUE(empty.getRouteGeometry().IsEmpty());
    }
    EXPECT_EQ(liveRoutes, 0);
}
