#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using egml_test::Screen565;

constexpr eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(v * 65536.0);
}

// The picture as rows of '#' (the colour), '.' (untouched) and '+' (anything else).
std::vector<std::string> Picture(const Screen565& s, std::uint16_t colour) {
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < s.screen->height; ++y) {
        std::string row;
        for (std::uint32_t x = 0; x < s.screen->width; ++x) {
            const std::uint16_t p = s.At(x, y);
            row += p == colour ? '#' : p == 0 ? '.' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

void Draw(Screen565& s, const std::vector<eGML_Vector2>& points, std::uint32_t flags,
          std::uint16_t colour = 0xFFFF) {
    s.Buffer()->DrawPolygon(points.data(), static_cast<std::uint32_t>(points.size()), colour,
                            flags);
}

TEST(EgmlPolygonFillTest, GoldenPicturesOfThePlainFill) {
    struct Case {
        const char* name;
        std::vector<eGML_Vector2> points;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"square of whole pixels: rows and columns 0 to 3",
         {{0, 0}, {F(4), 0}, {F(4), F(4)}, {0, F(4)}},
         {"####..", "####..", "####..", "####..", "......", "......"}},
        {"the same square anticlockwise",
         {{0, 0}, {0, F(4)}, {F(4), F(4)}, {F(4), 0}},
         {"####..", "####..", "####..", "####..", "......", "......"}},
        {"half-pixel square: a span starts where its left end lands, a tenth right",
         {{F(1.5), F(1.5)}, {F(4.5), F(1.5)}, {F(4.5), F(4.5)}, {F(1.5), F(4.5)}},
         {"......", "......", ".####.", ".####.", ".####.", "......"}},
        {"triangle",
         {{F(3), 0}, {F(6), F(6)}, {0, F(6)}},
         {"......", "..##..", ".###..", ".####.", "#####.", "######"}},
        {"flat triangle between two row centres draws nothing",
         {{0, F(1.6)}, {F(6), F(1.7)}, {F(3), F(2.4)}},
         {"......", "......", "......", "......", "......", "......"}},
        {"edges of 0.01 pixel or less are ignored",
         {{0, F(1.49)}, {F(6), F(1.5)}, {F(6), F(1.5)}},
         {"......", "......", "......", "......", "......", "......"}},
        // A figure of eight that overlaps itself: the doubly covered middle stays empty.
        {"even-odd rule",
         {{0, 0},
          {F(4), 0},
          {F(4), F(4)},
          {F(2), F(4)},
          {F(2), F(2)},
          {F(6), F(2)},
          {F(6), F(6)},
          {0, F(6)}},
         {"####..", "####..", "##..##", "##..##", "######", "######"}},
        // Outside the bitmap: clipped to the clip rectangle.
        {"partly outside",
         {{F(-3), F(-3)}, {F(2), F(-3)}, {F(2), F(2)}, {F(-3), F(2)}},
         {"##....", "##....", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Screen565 s(6, 6);
        Draw(s, c.points, 0);
        EXPECT_EQ(Picture(s, 0xFFFF), c.expected) << c.name;
    }
}

TEST(EgmlPolygonFillTest, ConstantAlphaComesFromTheStatesWhenAsked) {
    const std::vector<eGML_Vector2> square = {{0, 0}, {F(2), 0}, {F(2), F(2)}, {0, F(2)}};
    struct Case {
        std::uint32_t flags;
        std::uint32_t blendOn;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {eGML_PolyRenderStates, 0, 0xFFFF},
        {eGML_PolyRenderStates, 1, eGML_Blend565(0, 0xFFFF, 0x80)},
        {0, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        Screen565 s(4, 4);
        s.screen->renderStates.SetState(eGML_RenderStates::ConstantAlpha, 0x80);
        s.screen->renderStates.SetState(eGML_RenderStates::AlphaBlend, c.blendOn);
        Draw(s, square, c.flags);
        EXPECT_EQ(s.At(0, 0), c.expected) << c.flags << " " << c.blendOn;
        EXPECT_EQ(s.At(1, 1), c.expected);
        EXPECT_EQ(s.At(2, 2), 0);
    }
}

TEST(EgmlPolygonFillTest, OutlineGrowthMovesCornersOnePixelAndLeavesThePointsAlone) {
    // Clockwise on screen: the computed orientation grows the square outwards.
    const std::vector<eGML_Vector2> square = {
        {F(2), F(2)}, {F(4), F(2)}, {F(4), F(4)}, {F(2), F(4)}};
    std::vector<eGML_Vector2> points = square;
    Screen565 s(8, 8);
    for (int redraw = 0; redraw < 3; ++redraw) {
        std::fill(s.pixels.begin(), s.pixels.end(), 0);
        Draw(s, points, eGML_PolyGrow);
        // The caller's points are not moved, so every redraw is the same.
        for (std::size_t i = 0; i < square.size(); ++i) {
            EXPECT_EQ(points[i].x, square[i].x);
            EXPECT_EQ(points[i].y, square[i].y);
        }
        // Corners move by one pixel along their diagonals (0.707 in x and y): the square
        // becomes (1.29, 1.29)-(4.71, 4.71).
        EXPECT_EQ(Picture(s, 0xFFFF),
                  (std::vector<std::string>{"........", ".####...", ".####...", ".####...",
                                            ".####...", "........", "........", "........"}))
            << "redraw " << redraw;
    }
    // Forcing the other orientation shrinks it instead: to (2.71, 2.71)-(3.29, 3.29),
    // which covers no row centre.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    Draw(s, points, eGML_PolyGrow | eGML_PolyNegative);
    for (std::uint16_t p : s.pixels)
        EXPECT_EQ(p, 0);
    // Given anticlockwise, the computed orientation still grows the square outwards:
    // (1, 1)-(6, 6) becomes (0.29, 0.29)-(6.71, 6.71).
    const std::vector<eGML_Vector2> anticlockwise = {
        {F(1), F(1)}, {F(1), F(6)}, {F(6), F(6)}, {F(6), F(1)}};
    Draw(s, anticlockwise, eGML_PolyGrow);
    EXPECT_EQ(Picture(s, 0xFFFF),
              (std::vector<std::string>{"#######.", "#######.", "#######.", "#######.", "#######.",
                                        "#######.", "#######.", "........"}));
}

} // namespace
