#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_raster.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using egml_test::ReportCapture;
using egml_test::Screen565;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}
constexpr std::uint16_t White = 0xFFFF;

// The weight a white pixel drawn on black received, from its green channel (6 bits).
int Weight(std::uint16_t p) {
    return ((p >> 5) & 0x3F) * 255 / 63;
}

void Fill(Screen565& s, const std::vector<eGML_Vector2>& points, std::uint32_t flags = 0) {
    s.Buffer()->DrawPolygon(points.data(), static_cast<std::uint32_t>(points.size()), White,
                            eGML_PolyAntiAlias | flags);
}

TEST(EgmlAntiAliasFillTest, TablesKeepThePartialRowMasksAndHalfPlanes) {
    egml_test::InstanceUse use;
    const std::uint32_t* rows = eGML_PartialRowMasks();
    EXPECT_EQ(rows[0], 0x3FFFFFFFu);
    EXPECT_EQ(rows[15], 0x21000000u);
    // Each sixteenth lower leaves out one or two more samples.
    for (int f = 1; f < 16; ++f) {
        EXPECT_EQ(rows[f] & ~rows[f - 1], 0u) << f;
        const int dropped = std::popcount(rows[f - 1]) - std::popcount(rows[f]);
        EXPECT_TRUE(dropped == 1 || dropped == 2) << f;
    }
    // Along the distance positions the half-plane shrinks from all samples to none, and
    // its coverage from 255 to 0, by quadrant and slope class.
    const std::uint32_t* masks = eGML_EdgeMasks();
    const std::uint8_t* coverage = eGML_EdgeCoverage();
    for (int base = 0; base < 2048; base += 32) {
        EXPECT_EQ(masks[base], 0x3FFFFFFFu) << base;
        EXPECT_EQ(masks[base + 31], 0u) << base;
        EXPECT_EQ(coverage[base], 255) << base;
        EXPECT_EQ(coverage[base + 31], 0) << base;
        for (int p = 1; p < 32; ++p) {
            EXPECT_LE(coverage[base + p], coverage[base + p - 1]) << base << "+" << p;
            EXPECT_EQ(masks[base + p] & ~masks[base + p - 1], 0u) << base << "+" << p;
        }
        // An edge through the centre covers half the pixel.
        EXPECT_NEAR(coverage[base + 15], 127, 2) << base;
    }
}

TEST(EgmlAntiAliasFillTest, RectangleOnWholePixels) {
    Screen565 s(12, 10);
    Fill(s, {{F(2), F(2)}, {F(8), F(2)}, {F(8), F(6)}, {F(2), F(6)}});
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x <= 7 && y >= 2 && y <= 5;
            if (!inside) {
                EXPECT_EQ(s.At(x, y), 0) << x << "," << y;
            } else if (x > 2) {
                EXPECT_EQ(s.At(x, y), White) << x << "," << y;
            } else {
                // The left edge's pixels take the table coverage of their half-plane.
                EXPECT_GE(Weight(s.At(x, y)), 230) << x << "," << y;
            }
        }
}

TEST(EgmlAntiAliasFillTest, RectangleOnHalfPixelsBlendsItsBorder) {
    Screen565 s(12, 10);
    Fill(s, {{F(2.5), F(2.5)}, {F(8.5), F(2.5)}, {F(8.5), F(6.5)}, {F(2.5), F(6.5)}});
    for (std::uint32_t y = 3; y <= 5; ++y)
        for (std::uint32_t x = 3; x <= 7; ++x)
            EXPECT_EQ(s.At(x, y), White) << x << "," << y;
    // Edges through the pixel centres: about half, corners about a quarter.
    for (std::uint32_t x = 3; x <= 7; ++x) {
        EXPECT_NEAR(Weight(s.At(x, 2)), 128, 12) << x;
        EXPECT_NEAR(Weight(s.At(x, 6)), 128, 12) << x;
    }
    for (std::uint32_t y = 3; y <= 5; ++y) {
        EXPECT_NEAR(Weight(s.At(2, y)), 128, 30) << y;
        EXPECT_NEAR(Weight(s.At(8, y)), 128, 30) << y;
    }
    for (auto [x, y] : {std::pair{2u, 2u}, {8u, 2u}, {2u, 6u}, {8u, 6u}})
        EXPECT_NEAR(Weight(s.At(x, y)), 64, 20) << x << "," << y;
    for (std::uint32_t x = 0; x < 12; ++x) {
        EXPECT_EQ(s.At(x, 1), 0);
        EXPECT_EQ(s.At(x, 7), 0);
    }
}

TEST(EgmlAntiAliasFillTest, ConstantAlphaScalesInteriorAndEdges) {
    Screen565 s(12, 10);
    s.screen->renderStates.SetState(eGML_RenderStates::ConstantAlpha, 128);
    s.screen->renderStates.SetState(eGML_RenderStates::AlphaBlend, 1);
    Fill(s, {{F(2.5), F(2.5)}, {F(8.5), F(2.5)}, {F(8.5), F(6.5)}, {F(2.5), F(6.5)}},
         eGML_PolyRenderStates);
    EXPECT_EQ(s.At(5, 4), eGML_Blend565(0, White, 128));
    Screen565 opaque(12, 10);
    Fill(opaque, {{F(2.5), F(2.5)}, {F(8.5), F(2.5)}, {F(8.5), F(6.5)}, {F(2.5), F(6.5)}});
    EXPECT_NEAR(Weight(s.At(5, 2)), Weight(opaque.At(5, 2)) * 128 / 256, 8);
}

TEST(EgmlAntiAliasFillTest, BadPolygonsAreReportedAndDrawNothing) {
    ReportCapture capture;
    Screen565 s(12, 10);
    // Two distinct points only.
    Fill(s, {{F(2), F(2)}, {F(8), F(6)}, {F(8), F(6)}});
    EXPECT_TRUE(capture.Contains("curedge<3"));
    // Beyond the bitmap by more than a pixel, passed as already clipped.
    Fill(s, {{F(2), F(2)}, {F(30), F(2)}, {F(8), F(6)}}, eGML_PolyClipped);
    EXPECT_TRUE(capture.Contains("ILLEGAL X 30 1"));
    Fill(s, {{F(2), F(2)}, {F(3), F(20)}, {F(8), F(6)}}, eGML_PolyClipped);
    EXPECT_TRUE(capture.Contains("ILLEGAL Y 20"));
    EXPECT_TRUE(capture.Contains("DP: "));
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);
}

TEST(EgmlAntiAliasFillTest, TallBitmapsGetRowsForEveryLine) {
    // More than 1024 rows: the row buckets are sized from the bitmap.
    Screen565 s(8, 1500);
    Fill(s, {{F(1), F(1100)}, {F(6), F(1100)}, {F(6), F(1490)}, {F(1), F(1490)}});
    EXPECT_EQ(s.At(3, 1099), 0);
    EXPECT_EQ(s.At(3, 1100), White);
    EXPECT_EQ(s.At(3, 1489), White);
    EXPECT_EQ(s.At(3, 1490), 0);
    // A second fill finds the buckets empty again.
    Fill(s, {{F(1), F(10)}, {F(6), F(10)}, {F(6), F(20)}, {F(1), F(20)}});
    EXPECT_EQ(s.At(3, 15), White);
    EXPECT_EQ(s.At(3, 1095), 0);
}

TEST(EgmlAntiAliasFillTest, TrianglesMatchTheirArea) {
    Screen565 s(16, 16);
    // Right triangle of area 60.5 (11 x 11 / 2).
    Fill(s, {{F(2), F(2)}, {F(13), F(13)}, {F(2), F(13)}});
    long total = 0;
    for (std::uint16_t p : s.pixels)
        total += Weight(p);
    EXPECT_NEAR(total / 255.0, 60.5, 3.0);
    EXPECT_EQ(s.At(3, 12), White);
    EXPECT_EQ(s.At(12, 3), 0);
}

} // namespace
