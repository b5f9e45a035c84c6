#include "onboardserver/geometry/PointMath.h"

#include <gtest/gtest.h>

TEST(PointMathTest, SquaredDistanceAndDifference) {
    EXPECT_EQ(25.0f, SquaredDistance({1, 2}, {4, 6}));
    EXPECT_EQ(25.0f, SquaredDistance({4, 6}, {1, 2}));
    EXPECT_EQ(0.0f, SquaredDistance({-3.5f, 7}, {-3.5f, 7}));
    // Single precision: 0.1f - 0.3f and its square rounded to float.
    float d = 0.1f - 0.3f;
    EXPECT_EQ(d * d + 0.0f, SquaredDistance({0.1f, 5}, {0.3f, 5}));

    GeoPointF diff = PointDifference({10.5f, -2}, {0.5f, 3});
    EXPECT_EQ(10.0f, diff.x);
    EXPECT_EQ(-5.0f, diff.y);
}

TEST(PointMathTest, ProjectPointOnSegment) {
    struct Case {
        const char* what;
        GeoPointF p, a, b, expected;
    };
    const Case cases[] = {
        {"above the middle", {5, 3}, {0, 0}, {10, 0}, {5, 0}},
        {"before the start", {-4, 2}, {0, 0}, {10, 0}, {0, 0}},
        {"beyond the end", {14, -2}, {0, 0}, {10, 0}, {10, 0}},
        {"on a diagonal", {0, 2}, {0, 0}, {2, 2}, {1, 1}},
        {"reversed segment", {5, 3}, {10, 0}, {0, 0}, {5, 0}},
        {"the point itself on the segment", {2.5f, 2.5f}, {0, 0}, {4, 4}, {2.5f, 2.5f}},
        {"zero-length segment", {7, 8}, {3, 4}, {3, 4}, {3, 4}},
        {"zero-length segment through the point", {3, 4}, {3, 4}, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        GeoPointF out{-1, -1};
        GeoPointF& returned = ProjectPointOnSegment(c.p, out, c.a, c.b);
        EXPECT_EQ(&out, &returned) << c.what;
        EXPECT_EQ(c.expected.x, out.x) << c.what;
        EXPECT_EQ(c.expected.y, out.y) << c.what;

        GeoPointF byValue = ProjectPointOnSegment(c.p, c.a, c.b);
        EXPECT_EQ(c.expected.x, byValue.x) << c.what;
        EXPECT_EQ(c.expected.y, byValue.y) << c.what;
    }
}

TEST(PointMathTest, ProjectionMayWriteOverItsInputs) {
    GeoPointF p{5, 3};
    ProjectPointOnSegment(p, p, GeoPointF{0, 0}, GeoPointF{10, 0});
    EXPECT_EQ(5.0f, p.x);
    EXPECT_EQ(0.0f, p.y);

    GeoPointF a{0, 0};
    ProjectPointOnSegment(GeoPointF{14, -2}, a, a, GeoPointF{10, 0});
    EXPECT_EQ(10.0f, a.x);
    EXPECT_EQ(0.0f, a.y);
}
