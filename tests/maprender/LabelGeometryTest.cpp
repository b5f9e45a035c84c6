#include "maprender/LabelGeometry.h"

#include "tests/support/maprender/FlatTestProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

LabelBox Box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, double angle = 0.0) {
    LabelBox box;
    LabelGeometry::BuildLabelBox(box, {x, y}, w, h, angle);
    return box;
}

TEST(LabelGeometryTest, UnrotatedBoxHalvesTheSizeTowardZero) {
    const LabelBox box = Box(0, 0, 1001, 400);
    EXPECT_EQ(box.bounds, (LabelBounds{-500, -200, 500, 200}));
    EXPECT_EQ(box.A, (LabelPoint{-500, -200}));
    EXPECT_EQ(box.B, (LabelPoint{500, -200}));
    EXPECT_EQ(box.C, (LabelPoint{500, 200}));
    EXPECT_EQ(box.D, (LabelPoint{-500, 200}));
    EXPECT_EQ(box.anchor, (LabelPoint{0, 0}));
    EXPECT_EQ(box.width, 1001);
}

TEST(LabelGeometryTest, RotatedBoxTurnsTheTextDirectionUpward) {
    // A quarter turn: the text runs upward on screen (y falls), its top side faces left.
    const LabelBox box = Box(1000, 1000, 800, 200, std::numbers::pi / 2);
    EXPECT_EQ(box.A, (LabelPoint{900, 1400}));
    EXPECT_EQ(box.B, (LabelPoint{900, 600}));
    EXPECT_EQ(box.C, (LabelPoint{1100, 600}));
    EXPECT_EQ(box.D, (LabelPoint{1100, 1400}));
    EXPECT_EQ(box.bounds, (LabelBounds{900, 600, 1100, 1400}));
    EXPECT_DOUBLE_EQ(box.angle, std::numbers::pi / 2);
}

TEST(LabelGeometryTest, BoundsOverlapTable) {
    const LabelBounds r{0, 0, 100, 100};
    struct Case {
        LabelBounds q;
        bool overlap;
    } cases[] = {
        {{50, 50, 150, 150}, true},    // corner overlap
        {{100, 0, 200, 100}, false},   // touches the right edge
        {{-100, 0, 0, 100}, false},    // touches the left edge
        {{0, 100, 100, 200}, false},   // touches the bottom edge
        {{0, -100, 100, 0}, false},    // touches the top edge
        {{10, 10, 20, 20}, true},      // inside
        {{-10, -10, 110, 110}, true},  // around
        {{200, 200, 300, 300}, false}, // apart
        {{0, 0, 100, 100}, true},      // the same box
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelGeometry::BoundsOverlap(r, c.q), c.overlap)
            << c.q.x0 << "," << c.q.y0 << "," << c.q.x1 << "," << c.q.y1;
}

TEST(LabelGeometryTest, SideDoesNotOverflowFarFromTheOrigin) {
    // Points 1000 pixels out: the products reach 2e10, beyond 32 bits.
    const LabelPoint a{-100000, -100000}, b{100000, 100000};
    EXPECT_EQ(LabelGeometry::Side(a, b, {100000, -100000}), -1);
    EXPECT_EQ(LabelGeometry::Side(a, b, {-100000, 100000}), 1);
    EXPECT_EQ(LabelGeometry::Side(a, b, {50000, 50000}), 0);
    // A point 400 pixels below a 600-pixel line: 32-bit products would wrap to -1.
    EXPECT_EQ(LabelGeometry::Side({0, 0}, {60000, 0}, {30000, 40000}), 1);
    EXPECT_EQ(LabelGeometry::Side({0, 0}, {60000, 0}, {30000, -40000}), -1);
    // The same sides at a small scale.
    EXPECT_EQ(LabelGeometry::Side({-1, -1}, {1, 1}, {1, -1}), -1);
    EXPECT_EQ(LabelGeometry::Side({-1, -1}, {1, 1}, {-1, 1}), 1);
}

TEST(LabelGeometryTest, SegmentsCrossTable) {
    struct Case {
        LabelPoint p1, p2, q1, q2;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},   // parallel
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, false}, // beyond the end
        {{0, 0}, {10, 0}, {2, 0}, {8, 0}, true},     // collinear counts
        {{-200000, 0}, {200000, 0}, {0, -200000}, {0, 200000}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelGeometry::SegmentsCross(c.p1, c.p2, c.q1, c.q2), c.cross)
            << c.p1.x << "," << c.p1.y;
}

TEST(LabelGeometryTest, BoxesOverlapTable) {
    const double tilt = 0.4;
    struct Case {
        const char* what;
        LabelBox n, p;
        bool overlap;
    } cases[] = {
        {"crossing", Box(0, 0, 1000, 200), Box(400, 0, 1000, 200), true},
        {"touching along an edge", Box(0, 0, 1000, 200), Box(1000, 0, 1000, 200), false},
        {"bounds apart", Box(0, 0, 1000, 200), Box(5000, 0, 1000, 200), false},
        {"small box inside a rotated one", Box(0, 0, 400, 100), Box(0, 0, 4000, 2000, tilt), false},
        {"rotated boxes crossing", Box(0, 0, 3000, 300, tilt), Box(0, 0, 3000, 300, -tilt), true},
        // Two long street names that cross 1500 pixels from the origin.
        {"far out", Box(150000, 150000, 90000, 2000, 0.1), Box(150000, 150000, 90000, 2000, -0.1),
         true},
        {"rotated bounds overlap, boxes apart", Box(0, 0, 4000, 200, 0.785),
         Box(-1500, -1500, 1000, 200, 0.785), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelGeometry::BoxesOverlap(c.n, c.p), c.overlap) << c.what;
        EXPECT_EQ(LabelGeometry::BoxesOverlap(c.p, c.n), c.overlap) << c.what << " (swapped)";
    }
}

TEST(LabelGeometryTest, LabelInRectScalesTheViewToLabelUnits) {
    const LabelBounds view{0, 0, 320, 240};
    EXPECT_TRUE(LabelGeometry::LabelInRect(Box(100, 100, 400, 200), view));
    EXPECT_TRUE(LabelGeometry::LabelInRect(Box(32000 + 199, 100, 400, 200), view));
    EXPECT_FALSE(LabelGeometry::LabelInRect(Box(32000 + 200, 100, 400, 200), view));
    EXPECT_FALSE(LabelGeometry::LabelInRect(Box(-200, 100, 400, 200), view));
}

TEST(LabelGeometryTest, ReprojectLabelRebuildsTheBoxAtTheNewAnchor) {
    const FlatTestProjection before(320, 240, {0, 0});
    const FlatTestProjection after(320, 240, {-1000, 500});
    LabelBox box = Box(5000, 4000, 1200, 300, 0.3);
    LabelGeometry::ReprojectLabel(box, before, after);
    const LabelBox expected = Box(4000, 4500, 1200, 300, 0.3);
    EXPECT_EQ(box.anchor, expected.anchor);
    EXPECT_EQ(box.bounds, expected.bounds);
    EXPECT_EQ(box.A, expected.A);
    EXPECT_EQ(box.C, expected.C);
}

TEST(LabelGeometryTest, TranslateLabelMovesEverythingAndRecentresTheAnchor) {
    LabelBox box = Box(1000, 1000, 601, 200);
    LabelGeometry::TranslateLabel(box, {250, -50});
    EXPECT_EQ(box.bounds, (LabelBounds{950, 850, 1550, 1050}));
    EXPECT_EQ(box.A, (LabelPoint{950, 850}));
    EXPECT_EQ(box.C, (LabelPoint{1550, 1050}));
    EXPECT_EQ(box.anchor, (LabelPoint{1250, 950}));
}

} // namespace
