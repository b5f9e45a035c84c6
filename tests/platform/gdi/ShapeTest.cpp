/*
 * Checks filled and outlined shapes drawn with selected pens and brushes. Each test draws on a
 * fresh white surface and samples a few pixels inside, on and outside the shape. Objects a test
 * creates are deselected before they are deleted. The last test covers arguments that must be
 * refused.
 */
#include "platform/gdi/Gdi.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// A COLORREF holds red in its lowest byte, so this is 0x0000FF and kBlue is 0xFF0000. The masks
// below rely on that.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A filled square with a one-pixel outline, on both surface formats: the brush inside, the
// pen on the outline, nothing outside.
TEST(ShapeTest, PolygonFillsWithTheBrushAndOutlinesWithThePen) {
    for (DibSurface::Format format : {DibSurface::Format::Rgb565, DibSurface::Format::Rgb32}) {
        DibSurface surface(20, 20, format);
        surface.Fill(kWhite);
        // Width 0 still draws a line one pixel wide.
        HPEN pen = CreatePen(PS_SOLID, 0, kRed);
        HBRUSH brush = CreateSolidBrush(kBlue);
        HGDIOBJ oldPen = SelectObject(surface.Dc(), pen);
        HGDIOBJ oldBrush = SelectObject(surface.Dc(), brush);
        // Polygon joins the last point to the first. That closing side is column 4, where the
        // outline is sampled.
        const POINT square[] = {{4, 4}, {14, 4}, {14, 14}, {4, 14}};
        ASSERT_TRUE(Polygon(surface.Dc(), square, 4));
        EXPECT_EQ(surface.Pixel(9, 9), surface.Pixel(10, 10));
        // Looks at the top five bits of a channel, which RGB565 and 32-bit surfaces both keep:
        // blue reads at least 0xF8 in either.
        EXPECT_EQ(surface.Pixel(9, 9) & 0xF80000u, 0xF80000u) << "blue inside";
        EXPECT_EQ(surface.Pixel(9, 9) & 0xF8u, 0u);
        EXPECT_EQ(surface.Pixel(4, 9) & 0xF8u, 0xF8u) << "red on the outline";
        EXPECT_EQ(surface.Pixel(4, 9) & 0xF80000u, 0u);
        // Compared with a corner instead of kWhite, since white does not read back as 255, 255,
        // 255 from RGB565.
        EXPECT_EQ(surface.Pixel(2, 9), surface.Pixel(0, 0)) << "untouched outside";
        EXPECT_EQ(surface.Pixel(17, 17), surface.Pixel(0, 0));
        // SelectObject returns what it replaces, which shows that drawing left the pen selected.
        EXPECT_EQ(SelectObject(surface.Dc(), oldPen), pen);
        EXPECT_EQ(SelectObject(surface.Dc(), oldBrush), brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

// A wide pen covers half its width on either side of the line; the null pen draws nothing.
TEST(ShapeTest, PolylineDrawsThePenWidthAroundTheLine) {
    struct Case {
        int style;
        int width;
        int y;
        bool red;
    };
    // Six pixels around row 10 reach about three rows each way: 8 and 12 are covered, 5 and 15 are
    // not. Width 0 stays on row 10, and the null pen draws nothing whatever its width.
    const Case cases[] = {
        {PS_SOLID, 6, 10, true}, {PS_SOLID, 6, 8, true},   {PS_SOLID, 6, 12, true},
        {PS_SOLID, 6, 5, false}, {PS_SOLID, 6, 15, false}, {PS_SOLID, 0, 10, true},
        {PS_SOLID, 0, 9, false}, {PS_NULL, 6, 10, false},
    };
    for (const Case& c : cases) {
        DibSurface surface(30, 20, DibSurface::Format::Rgb32);
        surface.Fill(kWhite);
        HPEN pen = CreatePen(c.style, c.width, kRed);
        HGDIOBJ old = SelectObject(surface.Dc(), pen);
        const POINT line[] = {{5, 10}, {25, 10}};
        ASSERT_TRUE(Polyline(surface.Dc(), line, 2));
        // Column 15 is the middle of the line, so the shape of its ends does not matter.
        EXPECT_EQ(surface.Pixel(15, c.y) == kRed, c.red)
            << "style " << c.style << " width " << c.width << " row " << c.y;
        SelectObject(surface.Dc(), old);
        DeleteObject(pen);
    }
}

TEST(ShapeTest, EllipseWithTheNullPenFillsOnlyInsideItsBox) {
    DibSurface surface(20, 20, DibSurface::Format::Rgb32);
    surface.Fill(kWhite);
    HBRUSH brush = CreateSolidBrush(kBlue);
    HGDIOBJ oldPen = SelectObject(surface.Dc(), GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(surface.Dc(), brush);
    // The box covers columns and rows 6 to 13, and without a pen nothing widens the shape.
    ASSERT_TRUE(Ellipse(surface.Dc(), 6, 6, 14, 14));
    EXPECT_EQ(surface.Pixel(10, 10), kBlue);
    EXPECT_EQ(surface.Pixel(6, 6), kWhite) << "corners of the box stay";
    EXPECT_EQ(surface.Pixel(14, 10), kWhite) << "the right edge is excluded";
    EXPECT_EQ(surface.Pixel(3, 10), kWhite);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN)) << "a new DC holds the black pen";
    // The brush must leave the DC before it is deleted. The null pen is a stock object and needs
    // no deletion.
    SelectObject(surface.Dc(), oldBrush);
    DeleteObject(brush);
}

TEST(ShapeTest, RefusesTooFewPointsAndUnknownPenStyles) {
    DibSurface surface(4, 4, DibSurface::Format::Rgb32);
    const POINT one[] = {{1, 1}};
    EXPECT_FALSE(Polyline(surface.Dc(), one, 1));
    // The count of 3 would be enough, so the refusal is due to the null pointer.
    EXPECT_FALSE(Polygon(surface.Dc(), nullptr, 3));
    EXPECT_EQ(CreatePen(2, 1, kRed), nullptr);
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 2, 2));
}

} // namespace
