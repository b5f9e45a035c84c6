#include "navlib/geometry/CoordinateConversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

// Degrees with an odd number of 128ths are exactly n + 0.5 micro-degrees once scaled in double
// precision: the true halves on which the rounding direction shows.
TEST(CoordinateConversionsTest, DegreesRoundHalfAwayFromZero) {
    struct Case {
        float degrees;
        std::int32_t micro;
    };
    const Case cases[] = {
        {13.25f, 13250000},
        {-52.5f, -52500000},
        {0.0f, 0},
        {-0.0f, 0},
        {0.0078125f, 7813},   // 7812.5
        {-0.0078125f, -7813}, // -7812.5
        {0.0234375f, 23438},  // 23437.5
        {-0.0234375f, -23438},
        {13.0078125f, 13007813},
        {-13.0078125f, -13007813},
        {0.0000005f, 0}, // slightly below 5e-7 as a float
        {-0.0000005f, 0},
        {0.0000015f, 2}, // 1.50000005
        {-0.0000015f, -2},
        {0.0000014f, 1},
        {-0.0000014f, -1}, // truncation toward zero, not down
        {180.0f, 180000000},
        {-180.0f, -180000000},
        {3000.0f, std::numeric_limits<std::int32_t>::max()}, // beyond 32 bits: saturates
        {-3000.0f, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        GeoPoint p = DegreesToMicroDegrees(GeoPointF{c.degrees, c.degrees});
        EXPECT_EQ(c.micro, p.x) << c.degrees;
        EXPECT_EQ(c.micro, p.y) << c.degrees;
    }
}

TEST(CoordinateConversionsTest, RectangleConvertsEachBound) {
    const GeoRectF degrees{-0.0078125f, 13.25f, 0.0234375f, -52.5f};
    GeoRect out{1, 2, 3, 4};
    GeoRect& returned = DegreesToMicroDegreesRect(out, degrees);
    EXPECT_EQ(&out, &returned);
    EXPECT_TRUE(out == (GeoRect{-7813, 13250000, 23438, -52500000}));
    EXPECT_TRUE(DegreesToMicroDegreesRect(degrees) == (GeoRect{-7813, 13250000, 23438, -52500000}));
}

TEST(CoordinateConversionsTest, MicroDegreesToFloatDegrees) {
    struct Case {
        GeoPoint micro;
        GeoPointF degrees;
    };
    const Case cases[] = {
        {{1, -1}, {1e-6f, -1e-6f}},
        {{13250000, -52500000}, {13.25f, -52.5f}},
        {{0, 180000000}, {0.0f, 180.0f}},
        // 8.123457 degrees: the double product narrowed to the nearest float.
        {{8123457, -8123457}, {static_cast<float>(8.123457), static_cast<float>(-8.123457)}},
    };
    for (const Case& c : cases) {
        GeoPointF out{-1, -1};
        GeoPointF& returned = MicroDegreesToDegrees(out, c.micro);
        EXPECT_EQ(&out, &returned);
        EXPECT_EQ(c.degrees.x, out.x) << c.micro.x;
        EXPECT_EQ(c.degrees.y, out.y) << c.micro.y;
        GeoPointF byValue = MicroDegreesToDegrees(c.micro);
        EXPECT_EQ(c.degrees.x, byValue.x) << c.micro.x;
        EXPECT_EQ(c.degrees.y, byValue.y) << c.micro.y;
    }
}

TEST(CoordinateConversionsTest, RoundHalfAway) {
    EXPECT_EQ(2, RoundHalfAway(1.5));
    EXPECT_EQ(-2, RoundHalfAway(-1.5));
    EXPECT_EQ(1, RoundHalfAway(1.4999999));
    EXPECT_EQ(-1, RoundHalfAway(-1.4999999));
    EXPECT_EQ(0, RoundHalfAway(-0.4));
    EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), RoundHalfAway(1e12));
    EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), RoundHalfAway(-1e12));
}

TEST(CoordinateConversionsTest, DividePointBy100RoundsHalfAwayFromZero) {
    struct Case {
        std::int32_t units;
        std::int32_t pixels;
    };
    const Case cases[] = {
        {0, 0},
        {49, 0},
        {-49, 0},
        {50, 1},
        {-50, -1},
        {149, 1},
        {150, 2},
        {-150, -2},
        {-151, -2},
        {12345, 123},
        {std::numeric_limits<std::int32_t>::max(), 21474836},  // no overflow at the top
        {std::numeric_limits<std::int32_t>::min(), -21474836}, // nor at the bottom
    };
    for (const Case& c : cases) {
        const PixelPoint p = DividePointBy100(ScreenPoint{c.units, 0});
        EXPECT_EQ(c.pixels, p.x) << c.units;
        const PixelPoint q = DividePointBy100(ScreenPoint{0, c.units});
        EXPECT_EQ(c.pixels, q.y) << c.units;
    }
    EXPECT_TRUE(DividePointBy100(ScreenPoint{-50, 50}) == (PixelPoint{-1, 1}));
    EXPECT_TRUE(DividePointBy100(ScreenPoint{49, -49}) == (PixelPoint{0, 0}));
}
