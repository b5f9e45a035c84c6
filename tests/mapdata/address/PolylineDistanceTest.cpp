#include "mapdata/address/PolylineDistance.h"

#include "framework/geo/GeoMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// One thousandth of a degree on a meridian, in metres.
constexpr double kMilliDegree = 111.13286273636513;

TEST(PolylineDistanceTest, TakesTheNearestProjectionOntoAnySegment) {
    // An L: east along the equator, then north.
    const std::vector<GeoPointF> line{{0.0f, 0.0f}, {0.01f, 0.0f}, {0.01f, 0.01f}};
    struct Case {
        GeoPointF point;
        double expected;
    };
    const Case cases[] = {
        {{0.005f, 0.001f}, kMilliDegree},     // above the first segment
        {{0.012f, 0.005f}, 2 * kMilliDegree}, // east of the second segment
        {{-0.003f, 0.0f}, 3 * kMilliDegree},  // before the first point
        {{0.01f, 0.013f}, 3 * kMilliDegree},  // beyond the last point (clamped)
        {{0.01f, 0.004f}, 0.0},               // on the line
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PointToPolylineDistance(c.point, line), c.expected, 0.05)
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(DistanceToPolyline(c.point, line), PointToPolylineDistance(c.point, line));
    }
}

TEST(PolylineDistanceTest, OnePointIsTheGreatCircleDistance) {
    const GeoPointF p{8.0f, 49.0f};
    const GeoPointF q{8.2f, 49.1f};
    EXPECT_DOUBLE_EQ(PointToPolylineDistance(p, {q}), SphericalDistance(p.x, p.y, q.x, q.y));
}

TEST(PolylineDistanceTest, AnEmptyPolylineIsInfinitelyFar) {
    EXPECT_EQ(PointToPolylineDistance(GeoPointF{1, 1}, {}), std::numeric_limits<double>::max());
}

} // namespace
