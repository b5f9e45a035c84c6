#include "maprender/CompassRose.h"

#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

std::unique_ptr<MapProjection> View(std::int32_t tilt = 0) {
    auto flat = std::make_unique<LinearProjection>(GeoRect{0, 0, 20000000, 60000000});
    flat->SetScale(10.0);
    flat->SetCenter(GeoPoint{11000000, 48000000});
    flat->SetViewport(240, 320);
    if (tilt == 0)
        return flat;
    auto tilted = std::make_unique<PerspectiveProjection>(std::move(flat));
    EXPECT_TRUE(tilted->SetTilt(tilt));
    return tilted;
}

// A white 240 x 320 RGB565 DC.
class CompassRoseTest : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 240, -320, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
        auto* masks = reinterpret_cast<DWORD*>(info.bmiColors);
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
        void* bits = nullptr;
        dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, dib);
        const RECT all{0, 0, 240, 320};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
    }
    bool Black(int x, int y) { return GetPixel(dc, x, y) == kBlack; }
    // The bounds of the black pixels.
    RECT Inked() {
        RECT ink{1000, 1000, -1, -1};
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                if (Black(x, y)) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        return ink;
    }
    HBITMAP dib = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

TEST(PolarPointTest, RoundsHalfAwayFromZero) {
    struct Case {
        double angle;
        int radius;
        POINT expected;
    };
    const Case cases[] = {
        {0.0, 70, {70, 0}},
        {3.141592653589793, 70, {-70, 0}},
        {0.5235987755982988, 70, {61, 35}}, // 60.62, 35.0
        {-1.5707963267948966, 55, {0, -55}},
        {2.356194490192345, 1, {-1, 1}}, // -0.707, 0.707
    };
    for (const Case& c : cases) {
        const POINT p = PolarPoint(c.angle, c.radius);
        EXPECT_EQ(p.x, c.expected.x) << c.angle;
        EXPECT_EQ(p.y, c.expected.y) << c.angle;
    }
}

TEST_F(CompassRoseTest, FlatRoseSitsSeventyFivePixelsInsideTheCorner) {
    auto view = View();
    DrawCompassRose(dc, POINT{240, 320}, 0.0, *view);
    // Centre (165, 245): the ring of 70 pixels around it, drawn 2 pixels wide.
    const RECT ink = Inked();
    EXPECT_NEAR(ink.left, 165 - 70, 2);
    EXPECT_NEAR(ink.right, 165 + 70, 2);
    EXPECT_NEAR(ink.top, 245 - 70, 2);
    EXPECT_NEAR(ink.bottom, 245 + 70, 2);
    EXPECT_FALSE(Black(165, 245));
    EXPECT_TRUE(Black(165, 185)); // the N tick
    EXPECT_TRUE(Black(225, 245)); // the E tick
    EXPECT_TRUE(Black(165, 305)); // the S tick
    EXPECT_TRUE(Black(105, 245)); // the W tick
}

TEST_F(CompassRoseTest, HeadingTurnsTheArrowAndTheLetters) {
    struct Case {
        double heading;
        POINT barb;        // on the arrow head
        POINT letterN;     // on the left stroke of the N
        POINT emptyBefore; // where the arrow head lies at heading 0 only
    };
    // At heading 0 the arrow runs from (165, 175) to (173, 191) and (157, 191); the N's left
    // stroke is at x = 160 between radii 25 and 45.
    const Case cases[] = {
        {0.0, {169, 183}, {160, 210}, {227, 249}},
        {90.0, {227, 249}, {200, 240}, {169, 183}},
    };
    for (const Case& c : cases) {
        TearDown(); // each heading on a fresh white surface
        SetUp();
        auto view = View();
        DrawCompassRose(dc, POINT{240, 320}, c.heading, *view);
        EXPECT_TRUE(Black(c.barb.x, c.barb.y)) << c.heading;
        EXPECT_TRUE(Black(c.letterN.x, c.letterN.y)) << c.heading;
        EXPECT_FALSE(Black(c.emptyBefore.x, c.emptyBefore.y)) << c.heading;
    }
}

TEST_F(CompassRoseTest, TiltedRoseLiesOnTheGroundUnderTheViewportMiddle) {
    auto view = View(40);
    ASSERT_NE(view->GetHorizonRow(), 0);
    DrawCompassRose(dc, POINT{240, 320}, 0.0, *view);
    const RECT ink = Inked();
    ASSERT_GT(ink.right, ink.left);
    // Foreshortened: flatter than wide, and around the middle of the viewport.
    EXPECT_LT(ink.bottom - ink.top, ink.right - ink.left - 10);
    EXPECT_NEAR((ink.left + ink.right) / 2, 120, 3);
    EXPECT_FALSE(Black(120, 160));
}

} // namespace
