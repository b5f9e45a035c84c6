/*
 * Checks Polyline, the raster operation mode and Rectangle pixel by pixel on a small memory
 * surface. The fixture paints the surface white, and the line tests switch to R2_NOT, so a pixel
 * drawn once turns black and one drawn twice turns white again. Counting black pixels therefore
 * reveals both gaps and overlaps.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 16 x 16 RGB565 memory DC, white: inverted pixels turn black.
class LinesTest : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        // The negative height puts row 0 first in memory.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
        auto* masks = reinterpret_cast<DWORD*>(info.bmiColors);
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
        void* bits = nullptr;
        dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, dib);
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Also called in the middle of a test, so it must leave nothing that SetUp does not assign
    // again.
    void TearDown() override {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    int CountBlack() const {
        int count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                count += GetPixel(dc, x, y) == RGB(0, 0, 0);
        return count;
    }
    HBITMAP dib = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(LinesTest, InvertedSegmentsLeaveOutTheirLastPixel) {
    struct Case {
        std::vector<POINT> points;
        int black;
        POINT drawn;
        POINT left;
    };
    // A segment draws as many pixels as its longer side: (12, 12) to (3, 9) gives max(9, 3) = 9.
    // In the bent line the corner (6, 6) belongs to the second segment alone, 5 + 5 = 10. Drawn by
    // both, it would turn white again.
    const Case cases[] = {
        {{{2, 3}, {10, 3}}, 8, {9, 3}, {10, 3}},
        {{{4, 1}, {4, 12}}, 11, {4, 11}, {4, 12}},
        {{{1, 1}, {6, 6}, {11, 1}}, 10, {6, 6}, {11, 1}},
        {{{12, 12}, {3, 9}}, 9, {12, 12}, {3, 9}},
    };
    for (const Case& c : cases) {
        TearDown(); // each case on a fresh white surface
        SetUp();
        // SetROP2 returns the mode it replaces. The new DC starts at R2_COPYPEN, so the mode is
        // set again for each case.
        EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
        ASSERT_TRUE(Polyline(dc, c.points.data(), static_cast<int>(c.points.size())));
        EXPECT_EQ(CountBlack(), c.black);
        EXPECT_EQ(GetPixel(dc, c.drawn.x, c.drawn.y), RGB(0, 0, 0));
        EXPECT_NE(GetPixel(dc, c.left.x, c.left.y), RGB(0, 0, 0));
    }
}

TEST_F(LinesTest, InvertedPolylineDrawnTwiceRestoresTheSurface) {
    // Four sides of 13 pixels make 52. The line ends where it began, so the end pixel it leaves
    // out was already drawn by the first side.
    const POINT band[] = {{1, 1}, {14, 1}, {14, 14}, {1, 14}, {1, 1}};
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
    ASSERT_TRUE(Polyline(dc, band, 5));
    EXPECT_EQ(CountBlack(), 52);
    ASSERT_TRUE(Polyline(dc, band, 5));
    EXPECT_EQ(CountBlack(), 0);
}

TEST_F(LinesTest, RefusesBadArguments) {
    const POINT one[] = {{1, 1}};
    EXPECT_FALSE(Polyline(dc, one, 1));
    EXPECT_FALSE(Polyline(dc, nullptr, 3));
    EXPECT_FALSE(Polyline(nullptr, one, 1));
    // An unknown mode returns 0 and leaves the current one in place.
    EXPECT_EQ(SetROP2(dc, 99), 0);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    SetROP2(dc, R2_NOT);
    // Both ends lie off the surface, and the diagonal crosses it from (0, 0) to (15, 15): 16
    // pixels.
    const POINT outside[] = {{-5, -5}, {30, 30}};
    EXPECT_TRUE(Polyline(dc, outside, 2));
    EXPECT_EQ(CountBlack(), 16);
}

TEST_F(LinesTest, RectangleFillsWithTheBrushAndOutlinesWithThePen) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    ASSERT_TRUE(Rectangle(dc, 2, 3, 10, 12));
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(0, 0, 0));   // the black pen's outline
    EXPECT_EQ(GetPixel(dc, 9, 11), RGB(0, 0, 0));  // right and bottom excluded
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(248, 0, 0)); // the brush inside
    // White as RGB565 gives it back: five bits of red and blue, six of green.
    EXPECT_EQ(GetPixel(dc, 10, 7), RGB(248, 252, 248));
    EXPECT_EQ(GetPixel(dc, 5, 12), RGB(248, 252, 248));
    // One pixel beyond every edge: the outline falls outside and the brush fills it all.
    ASSERT_TRUE(Rectangle(dc, -1, -1, 17, 17));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(248, 0, 0));
    EXPECT_TRUE(Rectangle(dc, 5, 5, 5, 9)); // empty: nothing drawn
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 4, 4));
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

} // namespace
