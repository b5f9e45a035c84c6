#include "maprender/LinearProjection.h"

#include "maprender/AngleUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// A projection with all three of scale, centre and viewport set, as the view state
// leaves it.
LinearProjection Make(double scale, GeoPoint center, std::int32_t width = 320,
                      std::int32_t height = 240, double heading = 0.0) {
    LinearProjection p(GeoRect{-180000000, -90000000, 180000000, 90000000});
    p.SetScale(scale);
    p.SetCenter(center);
    p.SetViewport(width, height);
    p.SetHeading(heading);
    return p;
}

} // namespace

TEST(AngleUnitTest, EachUnitHasItsOwnFactors) {
    struct Case {
        std::int32_t unit;
        double angle;
        double radians;
    };
    const Case cases[] = {
        {kAngleUnitDegrees, 180.0, 180.0 * 0.017453292522222223},
        {kAngleUnitDegrees, -90.0, -90.0 * 0.017453292522222223},
        {kAngleUnitRadians, 1.25, 1.25},
        {kAngleUnitGrads, 200.0, 200.0 * 0.01570796327},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.radians, AngleToRadians(c.angle, c.unit)) << c.unit;
    }
    EXPECT_EQ(3.141592654 * 57.29577950560105, RadiansToAngle(3.141592654, kAngleUnitDegrees));
    EXPECT_EQ(0.5, RadiansToAngle(0.5, kAngleUnitRadians));
    EXPECT_EQ(2.0 * 63.66197722844561, RadiansToAngle(2.0, kAngleUnitGrads));
    // The program reads headings in degrees.
    EXPECT_EQ(AngleToRadians(30.0, kAngleUnitDegrees), AngleToRadians(30.0));
}

// The divisors are micro-degrees x 256 per pixel: the scale in micro-degrees of latitude,
// and that stretched by 1 / cos of the centre latitude for longitudes.
TEST(LinearProjectionTest, DivisorsFollowScaleAndLatitude) {
    struct Case {
        double scale;
        std::int32_t latitude;
        std::int64_t yDivisor;
        std::int64_t xDivisor;
    };
    const Case cases[] = {
        {10.0, 48000000, 23033, 34422},
        {10.0, 0, 23033, 23033},
        {1.0, 52500000, 2303, 3783},
        {0.5, -33000000, 1151, 1373},
        {1000.0, 60000000, 2303338, 4606677},
        {100000.0, 83000000, 230333894, 1890006855},
        // Beyond 32 bits near the pole: kept whole instead of wrapping.
        {100000.0, 85000000, 230333894, 2642785058},
        // A scale so small that the truncated product is 0: 1 instead.
        {0.0001, 0, 1, 1},
    };
    for (const Case& c : cases) {
        LinearProjection p = Make(c.scale, GeoPoint{0, c.latitude});
        EXPECT_EQ(c.yDivisor, p.GetYDivisor()) << c.scale << " at " << c.latitude;
        EXPECT_EQ(c.xDivisor, p.GetXDivisor()) << c.scale << " at " << c.latitude;
    }
}

TEST(LinearProjectionTest, DivisorsWaitForScaleCentreAndViewport) {
    LinearProjection p(GeoRect{0, 0, 1000, 1000});
    p.SetScale(10.0);
    p.SetCenter(GeoPoint{0, 48000000});
    EXPECT_EQ(1, p.GetXDivisor());
    EXPECT_EQ(1, p.GetYDivisor());
    p.SetViewport(10, 10);
    EXPECT_EQ(34422, p.GetXDivisor());
    EXPECT_EQ(23033, p.GetYDivisor());
}

// Near the pole at a large scale one pixel still spans the scale in metres: a point ten
// degrees east at 85 degrees north lies about 0.97 pixels to the right, not mirrored.
TEST(LinearProjectionTest, LongitudeStaysInScaleNearThePoles) {
    const GeoPoint center{0, 85000000};
    LinearProjection p = Make(100000.0, center);
    const ScreenPoint s = p.GeoToScreen(GeoPoint{10000000, 85000000});
    const double expectedUnits = 10.0 * std::cos(85.0 * M_PI / 180.0) * 111143.0 / 100000.0 * 100;
    EXPECT_NEAR(16000 + expectedUnits, s.x, 1.0);
    EXPECT_EQ(12000, s.y);
}

TEST(LinearProjectionTest, PointsLandAtTheirOffsetsForEachHeading) {
    struct Case {
        double heading;
        GeoPoint offset; // micro-degrees from the centre
        ScreenPoint screen;
    };
    const GeoPoint c{11000000, 48000000};
    const Case cases[] = {
        {0.0, {0, 0}, {16000, 12000}},
        {0.0, {0, 1000}, {16000, 12000 - 1111}},
        {0.0, {1000, 0}, {16000 + 743, 12000}},
        {0.0, {-1000, -1000}, {16000 - 743, 12000 + 1111}},
        // A positive heading turns the map clockwise: east goes down, north to the right.
        {90.0, {0, 0}, {16000, 12000}},
        {90.0, {1000, 0}, {16000, 12000 + 743}},
        {90.0, {0, 1000}, {16000 + 1111, 12000}},
        {180.0, {1000, 0}, {16000 - 743, 12000}},
        {180.0, {0, 1000}, {16000, 12000 + 1111}},
        {-90.0, {1000, 0}, {16000, 12000 - 743}},
        {33.0, {0, 0}, {16000, 12000}},
    };
    for (const Case& k : cases) {
        LinearProjection p = Make(10.0, c, 320, 240, k.heading);
        const ScreenPoint s = p.GeoToScreen(GeoPoint{c.x + k.offset.x, c.y + k.offset.y});
        EXPECT_EQ(k.screen.x, s.x) << k.heading << " " << k.offset.x << "," << k.offset.y;
        EXPECT_EQ(k.screen.y, s.y) << k.heading << " " << k.offset.x << "," << k.offset.y;
    }
}

// Heading 0 skips the single-precision rotation: a large offset stays exact.
TEST(LinearProjectionTest, HeadingZeroAppliesNoRotation) {
    LinearProjection p = Make(10.0, GeoPoint{0, 48000000});
    const ScreenPoint s = p.GeoToScreen(GeoPoint{100000000, 48000000});
    EXPECT_EQ(std::int64_t{100000000} * 25600 / 34422 + 16000, s.x);
    const GeoPoint back = p.ScreenToGeo(ScreenPoint{s.x, 12000});
    EXPECT_NEAR(100000000, back.x, 2);
}

TEST(LinearProjectionTest, ScaleAtOrBelowZeroIsIgnored) {
    const double ignored[] = {0.0, -1.0, std::nan("")};
    for (double scale : ignored) {
        LinearProjection p = Make(10.0, GeoPoint{0, 48000000});
        EXPECT_DOUBLE_EQ(10.0, p.GetScale());
        p.SetScale(scale);
        EXPECT_DOUBLE_EQ(10.0, p.GetScale()) << scale;
        EXPECT_EQ(23033, p.GetYDivisor()) << scale;
    }
}

TEST(LinearProjectionTest, PixelInViewCoversTheViewportOnly) {
    LinearProjection p = Make(10.0, GeoPoint{0, 0}, 320, 240);
    struct Case {
        PixelPoint pixel;
        bool inView;
    };
    const Case cases[] = {
        {{0, 0}, true},   {{319, 239}, true}, {{320, 0}, false},
        {{0, -1}, false}, {{-1, 5}, false},   {{5, 240}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inView, p.IsPixelInView(c.pixel)) << c.pixel.x << "," << c.pixel.y;
    }
}

// To the screen and back returns a point to within one divisor step of truncation per
// axis; a rotation adds the truncation of its offsets.
TEST(LinearProjectionTest, RoundTripStaysWithinATruncationStep) {
    const double headings[] = {0.0, 30.0, 90.0, 217.5};
    const GeoPoint center{13400000, 52500000};
    for (double heading : headings) {
        LinearProjection p = Make(10.0, center, 320, 240, heading);
        const double stepX = static_cast<double>(p.GetXDivisor()) / 25600.0;
        const double stepY = static_cast<double>(p.GetYDivisor()) / 25600.0;
        const double slack = heading == 0.0 ? 1.0 : 3.0;
        for (std::int32_t dx = -20000; dx <= 20000; dx += 3333) {
            for (std::int32_t dy = -15000; dy <= 15000; dy += 2777) {
                const GeoPoint g{center.x + dx, center.y + dy};
                const GeoPoint back = p.ScreenToGeo(p.GeoToScreen(g));
                EXPECT_LE(std::abs(back.x - g.x), slack * stepX + 1) << heading;
                EXPECT_LE(std::abs(back.y - g.y), slack * stepY + 1) << heading;
            }
        }
    }
}

TEST(LinearProjectionTest, WorldIsNormalisedAndCloneCopiesEverything) {
    LinearProjection p(GeoRect{500, 900, -100, 200});
    EXPECT_TRUE(p.GetWorldRect() == (GeoRect{-100, 200, 500, 900}));
    p.SetScale(10.0);
    p.SetCenter(GeoPoint{100, 48000000});
    p.SetViewport(320, 240);
    p.SetHeading(45.0);
    std::unique_ptr<MapProjection> copy = p.Clone();
    EXPECT_EQ(0, copy->GetType());
    EXPECT_TRUE(copy->GetWorldRect() == p.GetWorldRect());
    EXPECT_EQ(45.0, copy->GetHeading());
    const GeoPoint g{2000, 48001000};
    EXPECT_TRUE(copy->GeoToScreen(g) == p.GeoToScreen(g));
    // The copy's flags are set too: a new centre alone recomputes its divisors.
    copy->SetCenter(GeoPoint{0, 0});
    EXPECT_EQ(23033, static_cast<LinearProjection&>(*copy).GetXDivisor());
    EXPECT_EQ(34422, p.GetXDivisor());
}

// Points far off the map saturate instead of wrapping round onto the screen.
TEST(LinearProjectionTest, FarPointsSaturate) {
    LinearProjection p = Make(0.001, GeoPoint{0, 0});
    const ScreenPoint east = p.GeoToScreen(GeoPoint{2000000000, 0});
    EXPECT_EQ(kMax32, east.x);
    const ScreenPoint west = p.GeoToScreen(GeoPoint{-2000000000, 0});
    EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), west.x);
    LinearProjection coarse = Make(100000.0, GeoPoint{0, 85000000});
    const GeoPoint far = coarse.ScreenToGeo(ScreenPoint{kMax32, 0});
    EXPECT_EQ(kMax32, far.x);
}

TEST(LinearProjectionTest, SegmentToScreenConvertsBothEnds) {
    LinearProjection p = Make(10.0, GeoPoint{11000000, 48000000});
    ScreenPoint a{-1, -1};
    ScreenPoint b{-1, -1};
    EXPECT_TRUE(
        p.SegmentToScreen(GeoPoint{11000000, 48001000}, GeoPoint{11001000, 48000000}, a, b, 1));
    EXPECT_TRUE(a == (ScreenPoint{16000, 12000 - 1111}));
    EXPECT_TRUE(b == (ScreenPoint{16000 + 743, 12000}));
    // The flat projection has no tilt: the perspective operations keep their defaults.
    EXPECT_FALSE(p.SetTilt(30));
    EXPECT_EQ(0, p.GetTilt());
    EXPECT_FALSE(p.TiltUp());
    EXPECT_FALSE(p.TiltDown());
    EXPECT_EQ(100.0f, p.GetDepthScale());
    EXPECT_EQ(0, p.DepthToRow(0.5f));
    EXPECT_EQ(0, p.GetHorizonRow());
    EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{7, -9}) == (ScreenPoint{7, -9}));
    EXPECT_TRUE(p.PerspectiveToFlat(ScreenPoint{7, -9}) == (ScreenPoint{7, -9}));
    EXPECT_TRUE(p.ClipSegment(ScreenPoint{1, 2}, ScreenPoint{3, 4}, a, b));
    EXPECT_TRUE(a == (ScreenPoint{1, 2}));
    EXPECT_TRUE(b == (ScreenPoint{3, 4}));
}
