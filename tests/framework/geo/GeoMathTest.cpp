#include "framework/geo/GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>

// Expected values were worked out separately from the formulas with every single-precision
// step rounded to float; distances of double results are compared to 1e-11 relative, far
// tighter than the 1e-8 a change of the float/double mix would cause.

namespace {

void ExpectRelativelyNear(double expected, double actual, double relative) {
    EXPECT_NEAR(expected, actual, std::fabs(expected) * relative) << "expected " << expected;
}

} // namespace

TEST(GeoMathTest, SmallAngleSinKeepsSmallAnglesAsTheyAre) {
    EXPECT_EQ(0.003, SmallAngleSin(0.003));
    EXPECT_EQ(-0.003, SmallAngleSin(-0.003));
    EXPECT_EQ(std::sin(0.004), SmallAngleSin(0.004)); // the limit itself takes the sine
    EXPECT_EQ(std::sin(0.005), SmallAngleSin(0.005));
    EXPECT_EQ(std::sin(-1.0), SmallAngleSin(-1.0));
}

TEST(GeoMathTest, CosFromSinIsTheAbsoluteCosine) {
    EXPECT_EQ(std::sqrt(1.0 - 0.003 * 0.003), CosFromSin(0.003));
    EXPECT_NEAR(0.9899924966004455, CosFromSin(3.0), 1e-15); // cos 3 is negative
    EXPECT_NEAR(0.4161468365471423, CosFromSin(-2.0), 1e-15);
    EXPECT_EQ(1.0, CosFromSin(0.0));
}

TEST(GeoMathTest, SphericalDistancesByBothFormulas) {
    struct Case {
        double lon1, lat1, lon2, lat2;
        double lawOfCosines;
        double identities;
    };
    const Case cases[] = {
        // One degree along the equator: R times the degree factor, to the centimetre.
        {0, 0, 1, 0, 111132.86273634672, 111132.86273634672},
        {10, 50, 10, 51, 111132.86273642773, 111132.86273634672},
        {13.4, 52.5, 11.6, 48.1, 505360.7998058478, 505360.7998058478},
        {10, 50, 10.001, 50.001, 132.11110344133354, 132.11110344133354},
        {0, 0, 90, 0, 10001957.646272862, 10001957.646272203},
        // Beyond 90 degrees of longitude the identities no longer give the great circle.
        {0, 0, 180, 0, 20003915.292544406, 0.0},
        {0, 89.9, 180, 89.9, 22226.572545833053, 0.0},
        {-122.4, 37.8, 139.7, 35.7, 8264698.878362126, 7059405.372243046},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lon1 << "," << c.lat1 << " -> " << c.lon2 << "," << c.lat2);
        ExpectRelativelyNear(c.lawOfCosines, SphericalDistance(c.lon1, c.lat1, c.lon2, c.lat2),
                             1e-11);
        ExpectRelativelyNear(c.identities,
                             SphericalDistanceByIdentities(c.lon1, c.lat1, c.lon2, c.lat2), 1e-11);
    }
    EXPECT_NEAR(111132.86, SphericalDistance(0, 0, 1, 0), 0.01);
}

TEST(GeoMathTest, SphericalDistanceOfAPointToItselfIsZero) {
    // At (1, 1) rounding pushes the cosine just above 1; it must be clamped, not give NaN.
    const double points[][2] = {{1, 1}, {13.4, 52.5}, {-71.06, 42.36}, {0, 0}, {179.9, -89.9}};
    for (const auto& p : points) {
        EXPECT_EQ(0.0, SphericalDistance(p[0], p[1], p[0], p[1])) << p[0] << "," << p[1];
        EXPECT_EQ(0.0, SphericalDistanceByIdentities(p[0], p[1], p[0], p[1]))
            << p[0] << "," << p[1];
    }
}

TEST(GeoMathTest, FlatDistances) {
    struct Case {
        GeoPointF from;
        float lon, lat;
        double expected;
    };
    const Case cases[] = {
        {{0, 0}, 1, 0, 111132.86273636513},
        {{10, 50}, 10, 51, 111132.86273636513},
        {{10, 50}, 11, 50, 71434.82681999367},
        {{10, 50}, 10.01f, 50.01f, 1320.9669042767002},
        {{-3.7f, 40.4f}, -3.69f, 40.41f, 1396.7432618797757},
        {{10, 50}, 10, 50, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.lon << "," << c.lat);
        ExpectRelativelyNear(c.expected, FlatDistance(c.from, c.lon, c.lat), 1e-12);
    }
    // Pure double arithmetic: R times exactly the degree factor of the device, which differs
    // from the full-precision pi / 180 in the 14th digit.
    EXPECT_DOUBLE_EQ(6367444.0 * 0.017453292519944444, FlatDistance({0, 0}, 1, 0));
}

TEST(GeoMathTest, FlatBearingsClockwiseFromNorth) {
    struct Case {
        GeoPointF to;
        double expected;
    };
    // The latitude difference goes through the float radian factor and the distance through
    // the double one, so due north and due south miss 0 and 180 by 0.007 degrees.
    const Case cases[] = {
        {{10, 51}, 0.007131625091886917},  {{11, 50}, 90.0},
        {{10, 49}, 179.9928683749081},     {{9, 50}, 270.0},
        {{9.999f, 51}, 359.9624722325287}, {{10, 50}, 0.0},
        {{11, 51}, 32.7324077629544},      {{11, 49}, 147.2675922370456},
        {{9, 49}, 212.7324077629544},      {{9, 51}, 327.2675922370456},
    };
    const GeoPointF from{10, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y);
        double bearing = FlatBearing(from, c.to);
        EXPECT_NEAR(c.expected, bearing, 1e-9);
    }
    EXPECT_NEAR(0.0, FlatBearing(from, {10, 51}), 0.01);
    EXPECT_NEAR(180.0, FlatBearing(from, {10, 49}), 0.01);
    EXPECT_NEAR(360.0, FlatBearing(from, {9.999f, 51}), 0.05);
}

TEST(GeoMathTest, OffsetsOnTheSphere) {
    struct Case {
        float lon, lat;
        std::int32_t dx, dy;
        float lon2, lat2;   // OffsetGeoPoint
        float lon2F, lat2F; // OffsetGeoPointF
    };
    const Case cases[] = {
        {10, 50, 1000, 0, 0x1.4072acp+3f, 0x1.900002p+5f, 0x1.4072acp+3f, 50.0f},
        {10, 50, 0, 1000, 10.0f, 0x1.9012700p+5f, 10.0f, 0x1.90126ep+5f},
        {10, 0, 1000, 0, 0x1.4049b6p+3f, 0.0f, 0x1.4049b6p+3f, 0.0f},
        {10, 60, 1000, 0, 0x1.40936cp+3f, 0x1.e00004p+5f, 0x1.40936cp+3f, 60.0f},
        {-3.7f, 40.4f, -250, 750, -0x1.d9fa66p+1f, 0x1.434108p+5f, -0x1.d9fa66p+1f, 0x1.434106p+5f},
        {170, -33.9f, 123456, -98765, 0x1.56ad42p+7f, -0x1.164f4ap+5f, 0x1.56ad42p+7f,
         -0x1.164f48p+5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon << "," << c.lat << " by " << c.dx << "," << c.dy);
        float lon = 0, lat = 0;
        OffsetGeoPoint(c.lon, c.lat, c.dx, c.dy, lon, lat);
        EXPECT_EQ(c.lon2, lon);
        EXPECT_EQ(c.lat2, lat);
        OffsetGeoPointF(GeoPointF{c.lon, c.lat}, c.dx, c.dy, lon, lat);
        EXPECT_EQ(c.lon2F, lon);
        EXPECT_EQ(c.lat2F, lat);
    }
}

TEST(GeoMathTest, OffsetNorthIsTheSameEverywhereAndEastGrowsWithLatitude) {
    float lon = 0, lat = 0;
    for (float startLon : {-170.0f, 0.0f, 10.0f, 120.0f}) {
        OffsetGeoPointF(GeoPointF{startLon, 40.0f}, 0, 1000, lon, lat);
        EXPECT_EQ(1000.0f * 8.998239e-6f + 40.0f, lat);
        EXPECT_EQ(startLon, lon);
        OffsetGeoPoint(startLon, 40.0f, 0, 1000, lon, lat);
        EXPECT_NEAR(40.008998239, lat, 1e-5);
    }
    float atEquator = 0, atSixty = 0;
    OffsetGeoPoint(10, 0, 1000, 0, atEquator, lat);
    OffsetGeoPoint(10, 60, 1000, 0, atSixty, lat);
    EXPECT_NEAR(2.0, (atSixty - 10.0f) / (atEquator - 10.0f), 1e-3);
}

TEST(GeoMathTest, OffsetMayWriteIntoItsOwnInput) {
    GeoPointF p{-3.7f, 40.4f};
    OffsetGeoPointF(p, -250, 750, p.x, p.y);
    EXPECT_EQ(-0x1.d9fa66p+1f, p.x);
    EXPECT_EQ(0x1.434106p+5f, p.y);
}

TEST(GeoMathTest, RectangleAroundAPoint) {
    GeoRectF r{};
    GeoRectAroundPoint(r, GeoPointF{8.5f, 47.4f}, 500);
    EXPECT_EQ(0x1.0fc98cp+3f, r.x0);
    EXPECT_EQ(0x1.7b29fep+5f, r.y0);
    EXPECT_EQ(0x1.103672p+3f, r.x1);
    EXPECT_EQ(0x1.7b3c6ap+5f, r.y1);
    // Half a kilometre each way: a kilometre across in both directions.
    EXPECT_NEAR(1000.0, FlatDistance({r.x0, 47.4f}, r.x1, 47.4f), 0.5);
    EXPECT_NEAR(1000.0, FlatDistance({8.5f, r.y0}, 8.5f, r.y1), 0.5);
}

TEST(GeoMathTest, DistanceInPixels) {
    // 240 x 320 pixels over 0.24 x 0.32 degrees: 1000 pixels per degree on both axes.
    const GeoRectF view{10, 50, 10.24f, 50.32f};
    const GeoPointF p{10, 50};
    EXPECT_NEAR(30.0f, GeoDistanceInPixels(p, 10.03f, 50, view, 240, 320), 0.01f);
    EXPECT_NEAR(40.0f, GeoDistanceInPixels(p, 10, 50.04f, view, 240, 320), 0.01f);
    EXPECT_EQ(50.0006217956543f, GeoDistanceInPixels(p, 10.03f, 50.04f, view, 240, 320));
    EXPECT_EQ(141.42068481445312f, GeoDistanceInPixels(p, 10.1f, 50.1f, view, 240, 320));
    EXPECT_EQ(0.0f, GeoDistanceInPixels(p, 10, 50, view, 240, 320));
}
