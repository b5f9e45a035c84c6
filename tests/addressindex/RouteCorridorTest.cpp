#include "addressindex/RouteCorridor.h"

#include "framework/geo/GeoMath.h"
#include "tests/support/addressindex/ShapeListRoute.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A route of three segments going west, with a bend to the north and back south in the
// middle: its ends lie on one line, its middle far from it.
std::vector<std::vector<GeoPointF>> WindingRouteWest() {
    return {{{13.50f, 52.50f}, {13.48f, 52.50f}},
            {{13.48f, 52.50f}, {13.46f, 52.56f}, {13.44f, 52.50f}},
            {{13.44f, 52.50f}, {13.40f, 52.49f}, {13.38f, 52.50f}}};
}

TEST(RouteCorridorTest, PointsInDrivingOrderWithoutRepeatedJunctions) {
    const std::vector<GeoPointF> points = GatherRoutePoints(WindingRouteWest());
    const std::vector<float> xs{13.50f, 13.48f, 13.46f, 13.44f, 13.40f, 13.38f};
    ASSERT_EQ(points.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(points[i].x, xs[i]) << i;
    }
    EXPECT_TRUE(GatherRoutePoints({}).empty());
    EXPECT_EQ(GatherRoutePoints({{}, {{1.0f, 2.0f}, {3.0f, 4.0f}}}).size(), 1u)
        << "a later segment gives all but its first point";
}

TEST(RouteCorridorTest, CorridorHoldsEveryPointOfAWindingRouteGoingWest) {
    const std::vector<GeoPointF> points = GatherRoutePoints(WindingRouteWest());
    GeoRectF rect{};
    ASSERT_TRUE(CorridorRectangle(points, 100, rect));
    EXPECT_LT(rect.x0, rect.x1);
    EXPECT_LT(rect.y0, rect.y1);
    for (const GeoPointF& p : points) {
        EXPECT_GT(p.x, rect.x0);
        EXPECT_LT(p.x, rect.x1);
        EXPECT_GT(p.y, rect.y0);
        EXPECT_LT(p.y, rect.y1);
    }
    // Widened by exactly the width around the bounding box of the points.
    float x0 = 0;
    float y0 = 0;
    OffsetGeoPoint(13.38f, 52.49f, -100, -100, x0, y0);
    EXPECT_FLOAT_EQ(rect.x0, x0);
    EXPECT_FLOAT_EQ(rect.y0, y0);
    float x1 = 0;
    float y1 = 0;
    OffsetGeoPoint(13.50f, 52.56f, 100, 100, x1, y1);
    EXPECT_FLOAT_EQ(rect.x1, x1);
    EXPECT_FLOAT_EQ(rect.y1, y1);

    GeoRectF none{1, 1, 1, 1};
    EXPECT_FALSE(CorridorRectangle({}, 100, none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(RouteCorridorTest, RouteObjectIsReadOnceInRouteOrder) {
    ShapeListRoute route(WindingRouteWest());
    const std::vector<GeoPointF> points = GatherRoutePoints(route);
    EXPECT_EQ(route.IteratorsMade(), 1);
    const std::vector<GeoPointF> expected = GatherRoutePoints(WindingRouteWest());
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }

    ShapeListRoute empty({});
    EXPECT_TRUE(GatherRoutePoints(empty).empty());
    ShapeListRoute withEmptySegments({{}, {}});
    EXPECT_TRUE(GatherRoutePoints(withEmptySegments).empty());
}

} // namespace
