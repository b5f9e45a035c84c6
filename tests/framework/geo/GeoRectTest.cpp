/*
 * Checks the rectangle arithmetic of two types, GeoRectF with float bounds and GeoRect with
 * integer bounds, through tables of worked cases and single assertions. Most float results pass
 * through an exact bound-by-bound comparison, and a stream formatter supplies the text of a
 * failure message. The inputs include inverted, zero-size, NaN and wrapping values, so the results
 * at those edges are fixed along with the ordinary ones. The last test joins the two types by
 * converting integer micro-degrees to float degrees.
 */
#include "framework/geo/GeoRect.h"
#include "framework/geo/GeoRectF.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {

// Exact comparison without a tolerance: -0 equals 0, while a NaN bound matches nothing, not even
// another NaN, so a NaN left in a result fails the test.
bool SameBounds(const GeoRectF& a, const GeoRectF& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// Streams at the default six significant digits, so two bounds that differ only in their last
// float bits can print alike in a failure message.
std::string Text(const GeoRectF& r) {
    std::ostringstream os;
    os << "{" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << "}";
    return os.str();
}

} // namespace

TEST(GeoRectFTest, InPlaceOperations) {
    // Selects the member function a row exercises, so that all four in-place operations share one
    // table and one loop.
    enum Op { Normalize, Inflate, Union, Extend };
    struct Case {
        const char* what;
        GeoRectF start;
        Op op;
        GeoRectF other; // Union's rectangle; Inflate's margin and Extend's point in x0, y0
        GeoRectF expected;
    };
    // Inflate moves the low bounds down and the high bounds up by the margin and does not reorder
    // them: a margin of -1 on 0..1 gives x0 = 1 and x1 = 0, and the inverted result stays. Union
    // and Extend take the lesser low and the greater high bound on each axis.
    const Case cases[] = {
        {"normalize swaps both axes", {10, 50, 5, 40}, Normalize, {}, {5, 40, 10, 50}},
        {"normalize keeps a normal one", {5, 40, 10, 50}, Normalize, {}, {5, 40, 10, 50}},
        {"normalize one axis only", {5, 50, 10, 40}, Normalize, {}, {5, 40, 10, 50}},
        {"normalize equal bounds", {3, 3, 3, 3}, Normalize, {}, {3, 3, 3, 3}},
        {"inflate by nothing", {0, 0, 1, 1}, Inflate, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {"inflate", {0, 0, 1, 1}, Inflate, {0.5f, 0.25f, 0, 0}, {-0.5f, -0.25f, 1.5f, 1.25f}},
        {"negative margin inverts", {0, 0, 1, 1}, Inflate, {-1, 0, 0, 0}, {1, 0, 0, 1}},
        {"union with itself", {1, 2, 3, 4}, Union, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"union with an inner one", {0, 0, 10, 10}, Union, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {"union with an outer one", {2, 2, 3, 3}, Union, {0, 1, 10, 11}, {0, 1, 10, 11}},
        {"union with a disjoint one", {0, 0, 1, 1}, Union, {5, -3, 6, -2}, {0, -3, 6, 1}},
        {"extend by an inner point", {0, 0, 10, 10}, Extend, {5, 5, 0, 0}, {0, 0, 10, 10}},
        {"extend to the north-east", {0, 0, 10, 10}, Extend, {12, 11, 0, 0}, {0, 0, 12, 11}},
        {"extend to the south-west", {0, 0, 10, 10}, Extend, {-1, -2, 0, 0}, {-1, -2, 10, 10}},
        {"extend a point box", {4, 4, 4, 4}, Extend, {2, 6, 0, 0}, {2, 4, 4, 6}},
    };
    for (const Case& c : cases) {
        // The operations modify their object, so each row works on a copy of its const start
        // value.
        GeoRectF r = c.start;
        switch (c.op) {
        case Normalize:
            r.Normalize();
            break;
        case Inflate:
            r.Inflate(GeoPointF{c.other.x0, c.other.y0});
            break;
        case Union:
            r.Union(c.other);
            break;
        case Extend:
            r.Extend(GeoPointF{c.other.x0, c.other.y0});
            break;
        }
        EXPECT_TRUE(SameBounds(c.expected, r)) << c.what << ": got " << Text(r);
    }
}

// An ordered comparison with NaN is false, so the outcome hangs on which operand is kept when the
// comparison fails. Here the incoming value has to win: std::min(bound, incoming) would keep a NaN
// bound, std::min(incoming, bound) replaces it.
TEST(GeoRectFTest, UnionAndExtendReplaceBoundsThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GeoRectF r{nan, nan, nan, nan};
    r.Union(GeoRectF{1, 2, 3, 4});
    EXPECT_TRUE(SameBounds(GeoRectF{1, 2, 3, 4}, r)) << Text(r);

    // Only the x bounds are NaN, so the point's 7 must become both the low and the high one.
    GeoRectF e{nan, 0, nan, 0};
    e.Extend(GeoPointF{7, 0});
    EXPECT_EQ(7.0f, e.x0);
    EXPECT_EQ(7.0f, e.x1);
}

// All values and results are exact binary fractions, which is why plain equality works. Unlike the
// integer centre, halves survive: (-3 + 0) / 2 stays -1.5.
TEST(GeoRectFTest, CenterAndScaledPoint) {
    GeoPointF c = GeoRectF{10, 50, 11, 52}.Center();
    EXPECT_EQ(10.5f, c.x);
    EXPECT_EQ(51.0f, c.y);
    c = GeoRectF{-3, -1, 0, 0}.Center();
    EXPECT_EQ(-1.5f, c.x);
    EXPECT_EQ(-0.5f, c.y);

    const float factor = 2.5f;
    GeoPointF p = GeoPointF{2, -4} * factor;
    EXPECT_EQ(5.0f, p.x);
    EXPECT_EQ(-10.0f, p.y);
}

TEST(GeoRectTest, CenterTruncatesTowardZero) {
    struct Case {
        GeoRect r;
        GeoPoint expected;
    };
    // -3 + 0 halves to -1, where an arithmetic right shift would give -2. In the last row
    // 2147483647 + 1 wraps to -2147483648, and half of that is -1073741824.
    const Case cases[] = {
        {{-3, -3, 0, 0}, {-1, -1}},
        {{0, 0, 3, 3}, {1, 1}},
        {{-5, 2, 5, 9}, {0, 5}},
        {{13250000, -52500000, 13250001, -52500001}, {13250000, -52500000}},
        // The sum wraps around as a 32-bit addition.
        {{2147483647, 0, 1, 0}, {-1073741824, 0}},
    };
    for (const Case& c : cases) {
        GeoPoint p = c.r.Center();
        EXPECT_EQ(c.expected.x, p.x) << c.r.x0 << "," << c.r.x1;
        EXPECT_EQ(c.expected.y, p.y) << c.r.y0 << "," << c.r.y1;
    }
}

TEST(GeoRectTest, OverlapsAndIntersects) {
    struct Case {
        const char* what;
        GeoRect a, b;
        bool overlaps, intersects;
    };
    // Each row fits one rule per axis: the greater low bound must lie below the other rectangle's
    // high bound for Overlaps, at or below it for Intersects; equal low bounds pass outright, and
    // both axes must pass. For the inverted a in x, the greater low is 10 and b's high is 15, so
    // it passes although a's own high is 0.
    const Case cases[] = {
        {"share an area", {0, 0, 10, 10}, {5, 5, 15, 15}, true, true},
        {"share an area, b first", {5, 5, 15, 15}, {0, 0, 10, 10}, true, true},
        {"share an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false, true},
        {"share an edge, b first", {10, 0, 20, 10}, {0, 0, 10, 10}, false, true},
        {"share a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false, true},
        {"share the top edge", {0, 0, 10, 10}, {0, 10, 10, 20}, false, true},
        {"apart in x", {0, 0, 10, 10}, {11, 0, 20, 10}, false, false},
        {"apart in y", {0, 0, 10, 10}, {0, -20, 10, -1}, false, false},
        {"b inside a", {0, 0, 10, 10}, {2, 3, 4, 5}, true, true},
        {"a inside b", {2, 3, 4, 5}, {0, 0, 10, 10}, true, true},
        {"equal", {1, 2, 3, 4}, {1, 2, 3, 4}, true, true},
        // Same low corner: overlapping whatever the widths.
        {"same low corner, b of zero width", {0, 0, 10, 10}, {0, 0, 0, 5}, true, true},
        {"same low corner, both of zero size", {3, 3, 3, 3}, {3, 3, 3, 3}, true, true},
        {"zero-width a at b's left edge", {0, 0, 0, 10}, {0, 2, 5, 8}, true, true},
        {"b a point on a's edge", {0, 0, 10, 10}, {10, 5, 10, 5}, false, true},
        // Inverted rectangles are taken as they are.
        {"inverted b across a", {0, 0, 10, 10}, {8, 8, 2, 2}, true, true},
        {"inverted b left of a", {0, 0, 10, 10}, {-1, 5, -5, 6}, false, false},
        {"inverted a in x", {10, 0, 0, 10}, {5, 2, 15, 4}, true, true},
        {"inverted a around b", {10, 10, 0, 0}, {2, 2, 4, 4}, false, false},
        {"inverted a, b beyond both bounds", {10, 10, 0, 0}, {11, 11, 12, 12}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlaps, c.a.Overlaps(c.b)) << c.what;
        EXPECT_EQ(c.intersects, c.a.Intersects(c.b)) << c.what;
    }
}

TEST(GeoRectTest, EqualityComparesAllFourBounds) {
    const GeoRect r{1, 2, 3, 4};
    // The parentheses around the braced value keep its commas from splitting the macro's
    // arguments.
    EXPECT_TRUE(r == (GeoRect{1, 2, 3, 4}));
    EXPECT_FALSE(r == (GeoRect{0, 2, 3, 4}));
    EXPECT_FALSE(r == (GeoRect{1, 0, 3, 4}));
    EXPECT_FALSE(r == (GeoRect{1, 2, 0, 4}));
    EXPECT_FALSE(r == (GeoRect{1, 2, 3, 0}));
}

// Empty is a matter of value, not of area: {0, 0, 2, 0} has no height and still is not empty.
TEST(GeoRectFTest, EmptyMeansAllFourBoundsZero) {
    EXPECT_TRUE((GeoRectF{0, 0, 0, 0}).IsEmpty());
    EXPECT_TRUE((GeoRectF{-0.0f, 0, 0, -0.0f}).IsEmpty()); // float comparison: -0 is 0
    EXPECT_FALSE((GeoRectF{1e-6f, 0, 0, 0}).IsEmpty());
    EXPECT_FALSE((GeoRectF{0, -1, 0, 0}).IsEmpty());
    EXPECT_FALSE((GeoRectF{0, 0, 2, 0}).IsEmpty());
    EXPECT_FALSE((GeoRectF{0, 0, 0, 3}).IsEmpty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to zero, so a single NaN bound makes the rectangle non-empty.
    EXPECT_FALSE((GeoRectF{nan, 0, 0, 0}).IsEmpty());
}

TEST(GeoRectFTest, FromMicroDegreesScalesEachBoundInDoublePrecision) {
    const GeoRectF r = GeoRectF::FromMicroDegrees(GeoRect{13250000, -52500000, 1, -1});
    EXPECT_TRUE(SameBounds(GeoRectF{13.25f, -52.5f, 1e-6f, -1e-6f}, r)) << Text(r);
    // 1.00013 degrees: the double product narrowed once (0x1.000886p+0); a product of floats
    // would give the float below it.
    const GeoRectF s = GeoRectF::FromMicroDegrees(GeoRect{1000130, 0, -1000130, 180000000});
    EXPECT_EQ(static_cast<float>(1.00013), s.x0);
    // Guards the test itself: it shows that for this input the float product really differs, so
    // the check above can tell the two ways of computing apart.
    EXPECT_NE(1000130.0f * 1e-6f, s.x0);
    EXPECT_EQ(0.0f, s.y0);
    EXPECT_EQ(static_cast<float>(-1.00013), s.x1);
    EXPECT_EQ(180.0f, s.y1);
    EXPECT_TRUE(GeoRectF::FromMicroDegrees(GeoRect{0, 0, 0, 0}).IsEmpty());
}
