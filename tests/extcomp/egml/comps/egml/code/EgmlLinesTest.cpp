#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using egml_test::Screen565;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}
constexpr std::uint16_t White = 0xFFFF;

// Rows of the bitmap touched in one column.
int RowsInColumn(const Screen565& s, std::uint32_t x) {
    int n = 0;
    for (std::uint32_t y = 0; y < s.screen->height; ++y)
        n += s.At(x, y) != 0;
    return n;
}

TEST(EgmlLinesTest, ThinHorizontalLinesGolden) {
    struct Case {
        const char* name;
        eGML_Fixed y;
        std::uint32_t flags;
        std::uint16_t row5, row6;
    };
    const Case cases[] = {
        // 5.0 + 0.5 lies in row 5; both end points are drawn.
        {"plain", F(5), 0, White, 0},
        // Exact coordinates anti-alias: all weight on row 5, none on row 6.
        {"anti-aliased on a row", F(5), eGML_LineExact, White, 0},
        {"anti-aliased between rows", F(5.5), eGML_LineExact, eGML_Blend565(0, White, 127),
         eGML_Blend565(0, White, 128)},
    };
    for (const Case& c : cases) {
        Screen565 s(12, 10);
        s.Buffer()->DrawLine({0, c.y}, {F(10), c.y}, White, c.flags, F(1), 0);
        for (std::uint32_t x = 0; x < 12; ++x) {
            const bool drawn = x <= 10;
            EXPECT_EQ(s.At(x, 5), drawn ? c.row5 : 0) << c.name << " x " << x;
            EXPECT_EQ(s.At(x, 6), drawn ? c.row6 : 0) << c.name << " x " << x;
            for (std::uint32_t y : {0u, 4u, 7u, 9u})
                EXPECT_EQ(s.At(x, y), 0) << c.name;
        }
    }
}

TEST(EgmlLinesTest, ThinLinesFollowTheirSlopeAndStayInsideTheClip) {
    Screen565 s(10, 10);
    s.Buffer()->DrawLine({0, 0}, {F(9), F(9)}, White, 0, F(0.5), 0); // 0.5 becomes thin
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(RowsInColumn(s, i), 1) << i;
    // The diagonal passes through every column once, one row per column.
    EXPECT_EQ(s.At(0, 0), White);
    EXPECT_EQ(s.At(9, 9), White);

    // Far outside the bitmap on both ends: clipped, never written out of bounds.
    Screen565 t(10, 10);
    t.screen->SetClipRect(2, 2, 7, 7);
    t.Buffer()->DrawLine({F(-1000), F(4)}, {F(1000), F(4)}, White, 0, F(1), 0);
    for (std::uint32_t x = 0; x < 10; ++x)
        EXPECT_EQ(t.At(x, 4), x >= 2 && x <= 7 ? White : 0) << x;
    t.Buffer()->DrawLine({F(-1000), F(-50)}, {F(-10), F(30)}, White, 0, F(1), 0);
    int drawn = 0;
    for (std::uint16_t p : t.pixels)
        drawn += p != 0;
    EXPECT_EQ(drawn, 6);
}

TEST(EgmlLinesTest, NarrowWideLinesLoseTheirCaps) {
    // 2.0 becomes 1.5: below 3 pixels there are no caps, and the wide scan draws it.
    Screen565 withCaps(20, 12), without(20, 12);
    const eGML_Vector2 a{F(4), F(6)}, b{F(15), F(6)};
    withCaps.Buffer()->DrawLine(a, b, White, eGML_LineCapStart | eGML_LineCapEnd, F(2), 0);
    without.Buffer()->DrawLine(a, b, White, 0, F(2), 0);
    EXPECT_EQ(withCaps.pixels, without.pixels);
    EXPECT_GT(RowsInColumn(without, 10), 1);

    // From 3 pixels on the caps are discs around the end points.
    Screen565 capped(20, 12), butt(20, 12);
    capped.Buffer()->DrawLine(a, b, White, eGML_LineCapStart | eGML_LineCapEnd, F(6), 0);
    butt.Buffer()->DrawLine(a, b, White, 0, F(6), 0);
    int extra = 0;
    for (std::size_t i = 0; i < capped.pixels.size(); ++i) {
        EXPECT_FALSE(butt.pixels[i] != 0 && capped.pixels[i] == 0);
        extra += capped.pixels[i] != 0 && butt.pixels[i] == 0;
    }
    EXPECT_GT(extra, 0);
    EXPECT_EQ(capped.At(2, 6), White); // two pixels before the start lie in the cap
    EXPECT_EQ(butt.At(2, 6), 0);
}

TEST(EgmlLinesTest, LinesOutsideTheEnlargedClipDrawNothing) {
    Screen565 s(20, 20);
    s.screen->SetClipRect(5, 5, 14, 14);
    s.Buffer()->DrawLine({F(-30), F(40)}, {F(60), F(40)}, White,
                         eGML_LineCapStart | eGML_LineCapEnd, F(8), 0);
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);
}

TEST(EgmlLinesTest, ClippedLinesKeepTheirInterpolatedWidths) {
    // A horizontal line whose width grows from 4 to 8 over 40 pixels, cut at x = 20 by the
    // clip rectangle: near the cut it is about 6 wide, as the whole line is there.
    Screen565 whole(48, 24), cut(48, 24);
    const eGML_Vector2 a{F(4), F(12)}, b{F(44), F(12)};
    whole.Buffer()->DrawLine(a, b, White, eGML_LineExact, F(4), F(8));
    cut.screen->SetClipRect(0, 0, 20, 23);
    cut.Buffer()->DrawLine(a, b, White, eGML_LineExact, F(4), F(8));
    for (std::uint32_t x = 21; x < 48; ++x)
        EXPECT_EQ(RowsInColumn(cut, x), 0) << x;
    for (std::uint32_t x : {18u, 19u, 20u}) {
        EXPECT_NEAR(RowsInColumn(cut, x), RowsInColumn(whole, x), 1) << x;
        EXPECT_GE(RowsInColumn(cut, x), 6) << x;
    }
    EXPECT_LT(RowsInColumn(whole, 6), RowsInColumn(whole, 40));
}

TEST(EgmlLinesTest, WideLinesAcrossThePictureHaveNoSeamNearItsEdges) {
    // A road that runs out of the picture on both sides is the same in every row (vertical)
    // or column (horizontal) of the picture: no seam where a piece would end inside it, and
    // no cap mark at the edge.
    struct Case {
        const char* name;
        bool vertical;
        double across, width;
        std::uint32_t flags;
        std::uint32_t inset; // of the clip rectangle from the bitmap's edges
    };
    const Case cases[] = {
        {"vertical, anti-aliased", true, 30.3, 14.0, eGML_LineAntiAlias, 0},
        {"vertical, exact with caps", true, 20.6, 9.5,
         eGML_LineExact | eGML_LineCapStart | eGML_LineCapEnd, 0},
        {"horizontal, plain with caps", false, 25.5, 12.0, eGML_LineCapStart | eGML_LineCapEnd, 0},
        {"horizontal, anti-aliased, clip inset", false, 33.2, 20.0, eGML_LineAntiAlias, 4},
    };
    for (const Case& c : cases) {
        Screen565 s(64, 56);
        const std::uint32_t inset = c.inset;
        s.screen->SetClipRect(inset, inset, 63 - inset, 55 - inset);
        const eGML_Vector2 a =
            c.vertical ? eGML_Vector2{F(c.across), F(-20)} : eGML_Vector2{F(-20), F(c.across)};
        const eGML_Vector2 b =
            c.vertical ? eGML_Vector2{F(c.across), F(80)} : eGML_Vector2{F(90), F(c.across)};
        s.Buffer()->DrawLine(a, b, White, c.flags, F(c.width), 0);
        const std::uint32_t along = c.vertical ? 56 : 64, other = c.vertical ? 64 : 56;
        const std::uint32_t middle = along / 2;
        auto at = [&](std::uint32_t i, std::uint32_t j) {
            return c.vertical ? s.At(j, i) : s.At(i, j);
        };
        int road = 0;
        for (std::uint32_t j = 0; j < other; ++j)
            road += at(middle, j) == White;
        EXPECT_GE(road, static_cast<int>(c.width) - 2) << c.name;
        for (std::uint32_t i = inset; i < along - inset; ++i)
            for (std::uint32_t j = 0; j < other; ++j)
                ASSERT_EQ(at(i, j), at(middle, j)) << c.name << " at " << i << ", " << j;
    }
}

TEST(EgmlLinesTest, SmallDotsSpreadOverFourPixelsThroughTheGammaTable) {
    Screen565 s(10, 10);
    s.Buffer()->DrawDot(F(3.5), F(7), F(1), White, 0x10000);
    const std::uint8_t* gamma = eGML_GammaTable();
    EXPECT_EQ(s.At(3, 7), eGML_Blend565(0, White, gamma[127]));
    EXPECT_EQ(s.At(4, 7), eGML_Blend565(0, White, gamma[128]));
    EXPECT_EQ(s.At(3, 8), 0);
    EXPECT_EQ(s.At(2, 7), 0);

    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    s.Buffer()->DrawDot(F(3.25), F(2.5), F(1), White, 0x10000);
    // fx = 64, fy = 128.
    EXPECT_EQ(s.At(3, 2), eGML_Blend565(0, White, gamma[(191 * 127) >> 8]));
    EXPECT_EQ(s.At(4, 2), eGML_Blend565(0, White, gamma[(64 * 127) >> 8]));
    EXPECT_EQ(s.At(3, 3), eGML_Blend565(0, White, gamma[(191 * 128) >> 8]));
    EXPECT_EQ(s.At(4, 3), eGML_Blend565(0, White, gamma[(64 * 128) >> 8]));

    // Without anti-aliasing, or outside the clip rectangle.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    s.Buffer()->DrawDot(F(3.5), F(7.5), F(1), White, 0);
    EXPECT_EQ(s.At(3, 7), White);
    s.Buffer()->DrawDot(F(12), F(2), F(1), White, 0x10000);
    int drawn = 0;
    for (std::uint16_t p : s.pixels)
        drawn += p != 0;
    EXPECT_EQ(drawn, 1);
}

TEST(EgmlLinesTest, DiscsAreSymmetricAboutTheirCentrePixel) {
    for (std::uint32_t flags : {0u, 0x10000u}) {
        Screen565 s(11, 11);
        s.Buffer()->DrawDot(F(5), F(5), F(4), White, flags);
        int drawn = 0;
        for (std::uint32_t y = 0; y < 11; ++y)
            for (std::uint32_t x = 0; x < 11; ++x) {
                EXPECT_EQ(s.At(x, y), s.At(10 - x, y)) << flags << ": " << x << "," << y;
                EXPECT_EQ(s.At(x, y), s.At(x, 10 - y)) << flags << ": " << x << "," << y;
                EXPECT_EQ(s.At(x, y), s.At(y, x)) << flags << ": " << x << "," << y;
                drawn += s.At(x, y) != 0;
            }
        EXPECT_EQ(s.At(5, 5), White);
        EXPECT_EQ(s.At(5, 0), 0);
        // Close to the area of a disc of radius 4 (50 pixels).
        EXPECT_GT(drawn, 40) << flags;
        EXPECT_LT(drawn, 75) << flags;
    }
    // A disc over the clip rectangle's corner is cut there.
    Screen565 c(11, 11);
    c.screen->SetClipRect(3, 3, 10, 10);
    c.Buffer()->DrawDot(F(3), F(3), F(3), White, 0);
    for (std::uint32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(c.At(i, 2), 0);
        EXPECT_EQ(c.At(2, i), 0);
    }
    EXPECT_EQ(c.At(3, 3), White);
}

} // namespace
