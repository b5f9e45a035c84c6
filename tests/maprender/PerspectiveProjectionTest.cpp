#include "maprender/PerspectiveProjection.h"

#include "maprender/LinearProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const GeoPoint kCenter{11000000, 48000000};

std::unique_ptr<LinearProjection> Flat(std::int32_t width = 320, std::int32_t height = 240) {
    auto p = std::make_unique<LinearProjection>(GeoRect{0, 0, 20000000, 60000000});
    p->SetScale(10.0);
    p->SetCenter(kCenter);
    p->SetViewport(width, height);
    return p;
}

PerspectiveProjection Tilted(std::int32_t tilt, std::int32_t width = 320,
                             std::int32_t height = 240) {
    PerspectiveProjection p(Flat(width, height));
    if (tilt != 0) {
        EXPECT_TRUE(p.SetTilt(tilt));
    }
    return p;
}

} // namespace

TEST(PerspectiveProjectionTest, FreshProjectionIsItsInnerProjection) {
    std::unique_ptr<LinearProjection> flat = Flat();
    PerspectiveProjection p(flat->Clone());
    EXPECT_EQ(0, p.GetTilt());
    EXPECT_EQ(0, p.GetHorizonRow());
    EXPECT_EQ(0.0, p.GetNearLimit());
    EXPECT_EQ(0, p.GetType());
    EXPECT_EQ(0, p.GetMinimumTilt());
    EXPECT_EQ(85, p.GetMaximumTilt());
    EXPECT_EQ(5, p.GetTiltStep());
    EXPECT_EQ(200.0, p.GetViewerDistance());
    EXPECT_EQ(1.0f, p.GetDepthScale());
    for (std::int32_t d = -30000; d <= 30000; d += 7500) {
        const GeoPoint g{kCenter.x + d, kCenter.y - d / 2};
        EXPECT_TRUE(p.GeoToScreen(g) == flat->GeoToScreen(g)) << d;
        const ScreenPoint s{16000 + d / 3, 12000 + d / 5};
        const GeoPoint back = p.ScreenToGeo(s);
        const GeoPoint flatBack = flat->ScreenToGeo(s);
        EXPECT_TRUE(back.x == flatBack.x && back.y == flatBack.y) << d;
    }
    EXPECT_TRUE(p.GetWorldRect() == flat->GetWorldRect());
}

TEST(PerspectiveProjectionTest, TiltStaysStrictlyBetweenTheLimits) {
    struct Case {
        std::int32_t tilt;
        bool accepted;
    };
    const Case cases[] = {{0, false}, {85, false}, {-5, false}, {90, false},
                          {1, true},  {30, true},  {84, true}};
    for (const Case& c : cases) {
        PerspectiveProjection p = Tilted(0);
        ASSERT_TRUE(p.SetTilt(40));
        EXPECT_EQ(c.accepted, p.SetTilt(c.tilt)) << c.tilt;
        EXPECT_EQ(c.accepted ? c.tilt : 40, p.GetTilt()) << c.tilt;
    }
    // TiltUp only tests that the tilt is below the maximum, so it may pass it.
    PerspectiveProjection p = Tilted(84);
    EXPECT_TRUE(p.TiltUp());
    EXPECT_EQ(89, p.GetTilt());
    EXPECT_FALSE(p.TiltUp());
    EXPECT_EQ(89, p.GetTilt());
}

TEST(PerspectiveProjectionTest, TiltStepsRunFromMinimumToMaximumAndBack) {
    PerspectiveProjection p = Tilted(0);
    for (int i = 1; i <= 17; ++i) {
        EXPECT_TRUE(p.TiltUp()) << i;
        EXPECT_EQ(5 * i, p.GetTilt());
    }
    EXPECT_FALSE(p.TiltUp());
    EXPECT_EQ(85, p.GetTilt());
    for (int i = 1; i <= 17; ++i) {
        EXPECT_TRUE(p.TiltDown()) << i;
    }
    EXPECT_EQ(0, p.GetTilt());
    EXPECT_FALSE(p.TiltDown());
    EXPECT_EQ(0, p.GetHorizonRow());
}

// Near limit, horizon row and the mapping of two flat points for a 320 x 240 viewport
// (centre 16000, 12000), viewer distance 200 and near offset 0.
TEST(PerspectiveProjectionTest, DerivedTermsAndMappingPerTilt) {
    struct Case {
        std::int32_t tilt;
        double nearLimit;
        std::int32_t horizonRow;
        ScreenPoint farRight; // flat (21000, 9000)
        ScreenPoint nearLeft; // flat (12000, 14000)
    };
    const Case cases[] = {
        {5, 230000.55166771295, -1937, {20935, 9050}, {11965, 14010}},
        {30, 49999.99999999773, -192, {20651, 9583}, {11789, 13823}},
        {45, 38870.05768508741, -60, {20521, 10082}, {11696, 13522}},
        {60, 33939.3102292049, 16, {20425, 10672}, {11621, 13095}},
        {84, 31104.65731170662, 101, {20351, 11727}, {11558, 12232}},
    };
    for (const Case& c : cases) {
        PerspectiveProjection p = Tilted(c.tilt);
        EXPECT_DOUBLE_EQ(c.nearLimit, p.GetNearLimit()) << c.tilt;
        EXPECT_EQ(c.horizonRow, p.GetHorizonRow()) << c.tilt;
        EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{21000, 9000}) == c.farRight) << c.tilt;
        EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{12000, 14000}) == c.nearLeft) << c.tilt;
        // The viewport centre maps to itself.
        EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{16000, 12000}) == (ScreenPoint{16000, 12000}));
    }
}

TEST(PerspectiveProjectionTest, SettingsApplyOnlyValidValues) {
    // 480 x 640, tilt 40, viewer distance 300, near offset 50.
    PerspectiveProjection p(Flat(480, 640));
    PerspectiveSettings s;
    s.enabled = 1;
    s.tilt = 40;
    s.viewerDistance = 300;
    s.nearOffset = 50;
    s.depthScale = 4.0f;
    p.ApplySettings(s);
    EXPECT_EQ(40, p.GetTilt());
    EXPECT_DOUBLE_EQ(84894.61011325112, p.GetNearLimit());
    EXPECT_EQ(16, p.GetHorizonRow());
    EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{34000, 22000}) == (ScreenPoint{32235, 25691}));
    EXPECT_EQ(4.0f, p.GetDepthScale());

    // Out-of-range values leave the members as they are.
    PerspectiveSettings ignored;
    ignored.tilt = 85;
    ignored.viewerDistance = -1;
    ignored.nearOffset = -1;
    ignored.depthScale = 0.5f;
    p.ApplySettings(ignored);
    EXPECT_EQ(40, p.GetTilt());
    EXPECT_EQ(300.0, p.GetViewerDistance());
    EXPECT_EQ(50.0, p.GetNearOffset());
    EXPECT_EQ(4.0f, p.GetDepthScale());
}

// The map control sets the viewer distance directly and recomputes.
TEST(PerspectiveProjectionTest, UpdateTransformAfterDirectChanges) {
    PerspectiveProjection p = Tilted(40, 480, 640);
    p.SetViewerDistance(300.0);
    p.SetNearOffset(50.0);
    p.updateTransform();
    EXPECT_DOUBLE_EQ(84894.61011325112, p.GetNearLimit());
    EXPECT_EQ(16, p.GetHorizonRow());
    // A new viewport moves the centre the mapping turns about.
    p.SetViewport(320, 240);
    EXPECT_TRUE(p.FlatToPerspective(ScreenPoint{16000, 12000}) == (ScreenPoint{16000, 12000}));
    EXPECT_TRUE(p.GetViewport() == (ViewportSize{320, 240}));
}

// PerspectiveToFlat is the inverse of FlatToPerspective: dx = dx' 100 D cos t / (dy' sin t +
// 100 D cos t) and dy = 100 D dy' / (dy' sin t + 100 D cos t). It holds also for points far
// outside the viewport, where the product of the offsets passes 32 bits (a zoom-out band on
// a 480 pixel screen reaches twice its width).
TEST(PerspectiveProjectionTest, PerspectiveToFlatInvertsTheMapping) {
    const std::int32_t tilts[] = {10, 30, 60, 84};
    for (std::int32_t tilt : tilts) {
        PerspectiveProjection p = Tilted(tilt, 480, 640); // centre 24000, 32000
        const double t = tilt * 0.017453292519944444;
        const double d100 = 100.0 * p.GetViewerDistance();
        const ScreenPoint tiltedPoints[] = {{96000, 64000}, {-48000, 64000}, {96000, 100},
                                            {-72000, 1000}, {24000, 32000},  {0, 0},
                                            {47999, 63999}};
        for (const ScreenPoint& s : tiltedPoints) {
            const double dx = s.x - 24000.0;
            const double dy = s.y - 32000.0;
            const double denominator = dy * std::sin(t) + d100 * std::cos(t);
            const double x = 24000.0 + dx * d100 * std::cos(t) / denominator;
            const double y = 32000.0 + d100 * dy / denominator;
            const ScreenPoint flat = p.PerspectiveToFlat(s);
            EXPECT_NEAR(x, flat.x, 1.0) << tilt << ": " << s.x << "," << s.y;
            EXPECT_NEAR(y, flat.y, 1.0) << tilt << ": " << s.x << "," << s.y;
        }
    }
}

TEST(PerspectiveProjectionTest, ClipSegmentCutsAtTheNearLimit) {
    PerspectiveProjection p = Tilted(30); // near limit 49999.99..., nearest 50000
    ScreenPoint a{};
    ScreenPoint b{};
    // Both ends behind the viewer: dropped.
    EXPECT_FALSE(p.ClipSegment(ScreenPoint{0, 60000}, ScreenPoint{9000, 50001}, a, b));
    // Both in front: mapped unchanged.
    ASSERT_TRUE(p.ClipSegment(ScreenPoint{1000, 2000}, ScreenPoint{30000, 40000}, a, b));
    EXPECT_TRUE(a == p.FlatToPerspective(ScreenPoint{1000, 2000}));
    EXPECT_TRUE(b == p.FlatToPerspective(ScreenPoint{30000, 40000}));
    // Crossing: the end behind moves along the segment onto row 50000 before mapping.
    struct Case {
        ScreenPoint front;
        ScreenPoint behind;
        ScreenPoint clipped; // the flat end on the limit
    };
    const Case cases[] = {
        {{10000, 40000}, {20000, 60000}, {15000, 50000}},
        {{0, 0}, {-30000, 70000}, {-21429, 50000}},
        {{16000, 49000}, {16000, 90000}, {16000, 50000}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(p.ClipSegment(c.behind, c.front, a, b));
        EXPECT_TRUE(a == p.FlatToPerspective(c.clipped)) << c.behind.x;
        EXPECT_TRUE(b == p.FlatToPerspective(c.front)) << c.behind.x;
        ASSERT_TRUE(p.ClipSegment(c.front, c.behind, a, b));
        EXPECT_TRUE(a == p.FlatToPerspective(c.front)) << c.behind.x;
        EXPECT_TRUE(b == p.FlatToPerspective(c.clipped)) << c.behind.x;
    }
    // Without tilt nothing is clipped.
    PerspectiveProjection flat = Tilted(0);
    ASSERT_TRUE(flat.ClipSegment(ScreenPoint{0, 900000}, ScreenPoint{5, 800000}, a, b));
    EXPECT_TRUE(a == (ScreenPoint{0, 900000}));
    EXPECT_TRUE(b == (ScreenPoint{5, 800000}));
}

TEST(PerspectiveProjectionTest, SegmentToScreenClipsOnlyWithTheFlag) {
    PerspectiveProjection p = Tilted(30);
    const LinearProjection& inner = static_cast<const LinearProjection&>(p.Inner());
    // Far south of the centre: behind the viewer once tilted.
    const GeoPoint north{kCenter.x, kCenter.y + 2000};
    const GeoPoint south{kCenter.x, kCenter.y - 50000};
    ScreenPoint a{};
    ScreenPoint b{};
    ASSERT_TRUE(p.SegmentToScreen(north, south, a, b, 0));
    EXPECT_TRUE(a == inner.GeoToScreen(north));
    EXPECT_TRUE(b == inner.GeoToScreen(south));
    ASSERT_TRUE(p.SegmentToScreen(north, south, a, b, 1));
    EXPECT_TRUE(a == p.GeoToScreen(north));
    EXPECT_TRUE(b == p.FlatToPerspective(ScreenPoint{16000, 50000}));
    EXPECT_FALSE(p.SegmentToScreen(south, GeoPoint{south.x + 100, south.y}, a, b, 1));
}

TEST(PerspectiveProjectionTest, PixelsAboveTheHorizonAreOutOfView) {
    PerspectiveProjection p = Tilted(60); // horizon row 16
    struct Case {
        PixelPoint pixel;
        bool inView;
    };
    const Case cases[] = {{{0, 15}, false},    {{0, 16}, true},    {{319, 239}, true},
                          {{320, 100}, false}, {{-1, 100}, false}, {{10, 240}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.inView, p.IsPixelInView(c.pixel)) << c.pixel.x << "," << c.pixel.y;
    }
    // A horizon above the viewport leaves every row in view.
    PerspectiveProjection low = Tilted(30); // horizon row -192
    EXPECT_TRUE(low.IsPixelInView(PixelPoint{0, 0}));
}

TEST(PerspectiveProjectionTest, DepthRunsFromTheBottomRowToTheHorizon) {
    PerspectiveProjection p = Tilted(60); // horizon 16, height 240, depth scale 1
    struct Case {
        float depth;
        std::int32_t row;
    };
    const Case cases[] = {{0.0f, 240}, {0.5f, 128}, {1.0f, 16}, {7.0f, 16}, {0.25f, 184}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.row, p.DepthToRow(c.depth)) << c.depth;
    }
    // A horizon above the viewport counts as row 0.
    PerspectiveProjection low = Tilted(30);
    EXPECT_EQ(0, low.DepthToRow(1.0f));
}

// At the row where the mapping's denominator vanishes the point lands far off the screen,
// and the conversion stays defined.
TEST(PerspectiveProjectionTest, SingularRowMapsFarAway) {
    PerspectiveProjection p = Tilted(30);
    const ScreenPoint s = p.FlatToPerspective(ScreenPoint{16010, 52000});
    EXPECT_GT(std::abs(std::int64_t{s.x}), 1000000000);
    EXPECT_GT(std::abs(std::int64_t{s.y}), 1000000000);
}

TEST(PerspectiveProjectionTest, CloneIsIndependent) {
    PerspectiveProjection p = Tilted(45);
    p.SetHeading(20.0);
    std::unique_ptr<MapProjection> copy = p.Clone();
    EXPECT_EQ(45, copy->GetTilt());
    EXPECT_EQ(-60, copy->GetHorizonRow());
    EXPECT_EQ(20.0, copy->GetHeading());
    const GeoPoint g{kCenter.x + 3000, kCenter.y + 4000};
    EXPECT_TRUE(copy->GeoToScreen(g) == p.GeoToScreen(g));
    copy->SetScale(40.0);
    copy->SetTilt(10);
    EXPECT_DOUBLE_EQ(10.0, p.GetScale());
    EXPECT_EQ(45, p.GetTilt());
}
