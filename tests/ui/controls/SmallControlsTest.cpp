// The progress bar, the dot circle indicator and the layout bitmap.
#include "ui/controls/CDotCircleIndicator.h"
#include "ui/controls/CLayoutBitmap.h"
#include "ui/controls/CProgressBar.h"

#include "platform/mfc/CRect.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

// The skin folder passed to TestSkin and to style.Load must be the same, because the controls find
// the skin through what was written there.
const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Small.ini";
constexpr COLORREF kBack = RGB(0, 0, 0x80);

// Keeps the bits an Rgb565 surface can hold: the top five of red and blue and the top six of
// green. White, 0xFFFFFF, becomes 0xF8FCF8, while kBack with its blue of 0x80 stays as it is.
// Expected colours go through this before they are compared with Pixel().
COLORREF As565(COLORREF colour) {
    return colour & 0xF8FCF8;
}

::testing::AssertionResult MatchesGolden(const DibSurface& surface, const char* name) {
    return test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / name).string(), surface.Width(),
        surface.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(surface.Raw(x, y)); });
}

class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Design units are pixels here, whatever an earlier test left.
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        TestSkin skin(kSkins, L"Day");
        // The style texts hold colours blue first, as a COLORREF prints in hex: Border "00FFFF"
        // comes back as RGB(255, 255, 0). FramedPicture below takes red first, so its 0xFF0000 is
        // red.
        skin.Style()
            .Set(L"FONT", L"Normal_SIZE", 11)
            .Set(L"PROGRESSBAR", L"Text", L"FFFFFF")
            .Set(L"PROGRESSBAR", L"Border", L"00FFFF")
            .Set(L"PROGRESSBAR", L"Surface", L"008000");
        skin.AddBitmap(L"logo.bmp", TestSkin::FramedPicture(6, 6, 0xFF0000), false);
        // The skin has to be on the device root before Load, which reads it from there.
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinStatic::SetSkinStyle(&style);
        CLayoutBitmap::SetSkinStyle(&style);
    }
    void TearDown() override {
        // The style is registered per class, not per control, and points at a member of this
        // fixture. Left set, it would dangle once the fixture is destroyed.
        CSkinStatic::SetSkinStyle(nullptr);
        CLayoutBitmap::SetSkinStyle(nullptr);
    }

    TempDeviceRoot root;
    CSkinStyle style;
    IniTextWriter layout;
};

TEST_F(SmallControlsTest, AProgressBarFillsItsShareAndShowsThePercent) {
    CProgressBar bar(L"Progress");
    EXPECT_EQ(bar.GetText(), L"0%");
    // Before ReadLayout and ApplySkinStyle the bar has its built-in colour; the skin's Surface
    // colour replaces it further down.
    EXPECT_EQ(bar.GetBarColor(), CProgressBar::kDefaultBarColor);
    EXPECT_EQ(bar.GetTextFlags(), UINT{DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS});
    layout.Set(L"Progress", L"x", 4).Set(L"Progress", L"y", 4).Set(L"Progress", L"cx", 102);
    layout.Set(L"Progress", L"cy", 18);
    layout.WriteTo(root, kLayout);
    bar.ReadLayout(kLayout);
    bar.ApplySkinStyle();
    RECT changed{};
    EXPECT_FALSE(bar.SetPercent(0, changed)); // the constructor showed 0 % already
    // The rectangle is filled in even when SetPercent reports no change. It is the whole control:
    // x 4 + cx 102 gives the right edge 106, y 4 + cy 18 the bottom edge 22.
    EXPECT_EQ(CRect(changed), CRect(4, 4, 106, 22));
    EXPECT_TRUE(bar.SetPercent(50, changed));
    EXPECT_EQ(bar.GetText(), L"50%");
    EXPECT_EQ(bar.GetBarColor(), RGB(0, 0x80, 0));
    // Reading the layout keeps the bar's centred text.
    EXPECT_EQ(bar.GetTextFlags(), UINT{DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS});
    EXPECT_EQ(bar.GetFrameColor(), RGB(255, 255, 0));

    DibSurface surface(110, 26, DibSurface::Format::Rgb565);
    surface.Fill(kBack);
    bar.Draw(surface.Dc());
    // The bar: 50 of the 100 pixels inside the frame, bottom row clear of the text.
    EXPECT_EQ(surface.Pixel(5, 20), As565(RGB(0, 0x80, 0)));
    // The frame takes columns 4 and 105, which leaves 5 to 104 for the bar. Half of these 100
    // columns ends at 54, so 55 is the first one still showing the background.
    EXPECT_EQ(surface.Pixel(54, 20), As565(RGB(0, 0x80, 0)));
    EXPECT_EQ(surface.Pixel(55, 20), As565(kBack));
    EXPECT_EQ(surface.Pixel(4, 4), As565(RGB(255, 255, 0))); // the frame
    EXPECT_EQ(surface.Pixel(105, 21), As565(RGB(255, 255, 0)));
    EXPECT_TRUE(MatchesGolden(surface, "ProgressBar.png"));
}

// The centre of dot k (1 for the top one) in a window of the size.
POINT DotCentre(int k, int width, int height) {
    // The step is 45 degrees and the start -135, so k = 1 lies at -90 degrees, the top, since y
    // grows downwards; for the same reason a growing k runs clockwise. The centres lie on an
    // ellipse with 80 % of the window's width and height: at 40 by 40 the first is at x = 20, y =
    // 20 - 16 = 4.
    const double angle = k * 0.78539815 - 2.35619445;
    return POINT{static_cast<int>(0.5 * width + (width - 0.2 * width) * 0.5 * std::cos(angle)),
                 static_cast<int>(0.5 * height + (height - 0.2 * height) * 0.5 * std::sin(angle))};
}

// Draws on a fresh white surface and counts the filled dots from the top one on. It stops at the
// first dot without the fill colour, so a gap in the row shows up as too low a count.
int DotsDrawn(const CDotCircleIndicator& dots, COLORREF fill) {
    DibSurface surface(40, 40, DibSurface::Format::Rgb565);
    surface.Fill(RGB(255, 255, 255));
    dots.DrawDots(surface.Dc(), 40, 40);
    int count = 0;
    for (int k = 1; k <= 8; ++k) {
        const POINT centre = DotCentre(k, 40, 40);
        if (surface.Pixel(centre.x, centre.y) == As565(fill))
            ++count;
        else
            break;
    }
    return count;
}

TEST_F(SmallControlsTest, TheDotCircleShowsOneDotPerEighthFromTheTopClockwise) {
    CDotCircleIndicator dots(RGB(255, 0, 0), RGB(0, 0, 0));
    // A dot stands for 12.5 %, and the cases sit on both sides of the steps: 12 gives none, 13
    // one. Reaching a step exactly is not enough at 25, which still gives one dot while 26 gives
    // two; 100 gives all eight.
    const struct {
        unsigned percent;
        int dots;
    } cases[] = {{0, 0},  {12, 0}, {13, 1}, {25, 1}, {26, 2}, {37, 2}, {38, 3},
                 {51, 4}, {63, 5}, {76, 6}, {87, 6}, {88, 7}, {99, 7}, {100, 8}};
    for (const auto& c : cases) {
        ASSERT_TRUE(dots.SetPercent(c.percent));
        EXPECT_EQ(DotsDrawn(dots, RGB(255, 0, 0)), c.dots) << c.percent;
    }
    // A value above 100 is refused and the earlier one stays.
    EXPECT_FALSE(dots.SetPercent(101));
    EXPECT_EQ(dots.GetPercent(), 100u);
    EXPECT_EQ(DotCentre(1, 40, 40).x, 20); // the first dot at the top
    EXPECT_EQ(DotCentre(1, 40, 40).y, 4);
    EXPECT_GT(DotCentre(2, 40, 40).x, 20); // the next to its right

    // 13 %, 100 %, and 100 % in a window twice as wide as high: the ellipse touches all
    // four sides.
    DibSurface surface(140, 40, DibSurface::Format::Rgb565);
    surface.Fill(RGB(255, 255, 255));
    dots.SetPercent(13);
    dots.DrawDots(surface.Dc(), 40, 40);
    DibSurface full(40, 40, DibSurface::Format::Rgb565);
    full.Fill(RGB(255, 255, 255));
    dots.SetPercent(100);
    dots.DrawDots(full.Dc(), 40, 40);
    // The golden holds three pictures side by side: 13 % in columns 0 to 39, 100 % in 40 to 79,
    // and the wide one from 80 to 139, moved down by 5 to centre its 30 rows in 40.
    BitBlt(surface.Dc(), 40, 0, 40, 40, full.Dc(), 0, 0, SRCCOPY);
    DibSurface wide(60, 30, DibSurface::Format::Rgb565);
    wide.Fill(RGB(255, 255, 255));
    dots.DrawDots(wide.Dc(), 60, 30);
    // The bounds start inside out, so the first coloured pixel sets all four. If nothing is drawn
    // they stay at 60 and -1, and the checks below fail.
    int left = 60, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (wide.Pixel(x, y) != As565(RGB(255, 255, 255))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // One pixel of slack is allowed on each side of the columns 0 to 59 and the rows 0 to 29.
    EXPECT_LE(left, 1);
    EXPECT_GE(right, 58);
    EXPECT_LE(top, 1);
    EXPECT_GE(bottom, 28);
    BitBlt(surface.Dc(), 80, 5, 60, 30, wide.Dc(), 0, 0, SRCCOPY);
    EXPECT_TRUE(MatchesGolden(surface, "DotCircle.png"));
}

TEST_F(SmallControlsTest, AReleaseOnTheDotCircleGoesToItsParent) {
    test_support::RecordingParent parent;
    CDotCircleIndicator dots(RGB(255, 0, 0), RGB(0, 0, 0));
    ASSERT_TRUE(dots.CreateEx(0, CDotCircleIndicator::GetClassName().c_str(), L"", WS_CHILD,
                              RECT{10, 10, 50, 50}, &parent, 1));
    // Drops whatever creating the child sent to the parent, so that only the release is counted.
    parent.messages.clear();
    dots.SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELONG(7, 9));
    const auto ups = parent.Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, WPARAM{MK_SHIFT});
    // The point arrives as it was sent, in the child's coordinates. It is not shifted by the
    // child's position, which would make it (17, 19).
    EXPECT_EQ(ups[0].lParam, MAKELONG(7, 9));
}

TEST_F(SmallControlsTest, ALayoutBitmapDrawsStretchedAndNothingWithoutItsKey) {
    layout.Set(L"Logo", L"x", 2).Set(L"Logo", L"y", 2).Set(L"Logo", L"cx", 12);
    layout.Set(L"Logo", L"cy", 12).Set(L"Logo", L"bitmap", L"logo.bmp");
    // This section has no bitmap key, and the draw must then leave every pixel of the surface
    // alone.
    layout.Set(L"None", L"x", 2).Set(L"None", L"y", 2).Set(L"None", L"cx", 12);
    layout.WriteTo(root, kLayout);
    DibSurface surface(16, 16, DibSurface::Format::Rgb565);
    surface.Fill(kBack);
    CLayoutBitmap none(L"None");
    none.ReadLayout(kLayout);
    none.Draw(surface.Dc(), RGB(255, 0, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(surface.Pixel(x, y), As565(kBack)) << x << "," << y;
    // With no picture loaded, a null device context must be accepted as well; returning is all
    // that is tested.
    none.Draw(nullptr, RGB(255, 0, 255));

    CLayoutBitmap logo(L"Logo");
    logo.ReadLayout(kLayout);
    EXPECT_EQ(CRect(logo.GetRect()), CRect(2, 2, 14, 14));
    // The 6 by 6 picture is stretched to 12 by 12, so each source pixel covers two by two. The
    // magenta passed here is the transparent colour: the frame, at 2 to 3 and 12 to 13, lets the
    // background through, and red fills 4 to 11.
    logo.Draw(surface.Dc(), RGB(255, 0, 255));
    EXPECT_EQ(surface.Pixel(2, 2), As565(kBack)); // the magenta frame, doubled
    EXPECT_EQ(surface.Pixel(3, 3), As565(kBack));
    EXPECT_EQ(surface.Pixel(4, 4), As565(RGB(255, 0, 0)));
    EXPECT_EQ(surface.Pixel(11, 11), As565(RGB(255, 0, 0)));
    EXPECT_EQ(surface.Pixel(12, 12), As565(kBack));
}

} // namespace
