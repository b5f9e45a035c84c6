/*
 * Writes a small skin and layout to a temporary device folder, renders them through SkinView and
 * checks single pixels of the result. SetUp prepares the files for each test; Render then draws
 * the layout once per control state, in panels side by side, which the tests read back with Pixel
 * or from the written PNG. Colours are compared in 16-bit form. TearDown restores the screen
 * settings, since they outlive a test.
 */
#include "tools/skinview/SkinView.h"

#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/KeyboardPicture.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::wstring kSkins = L"\\Skins";
const std::wstring kLayout = L"\\Layout\\Main.ini";

// Keeps the top 5, 6 and 5 bits of red, green and blue, the form Pixel returns: Rgb565(64, 64, 64)
// is 8 << 11 | 16 << 5 | 8 = 0x4208. Arguments must lie in 0 to 255, or one channel runs into the
// next.
std::uint16_t Rgb565(int r, int g, int b) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

class SkinViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::TestSkin skin(kSkins, L"Day");
        // Style colours are written blue, green, red: 0000FF is drawn as red. The bitmaps below
        // take red, green, blue, so there 0x0000FF is blue. The four button surfaces differ so
        // that a pixel tells which state its panel shows.
        skin.Style()
            .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
            .Set(L"BUTTONSTANDARD", L"SurfaceNormal", L"0000FF")
            .Set(L"BUTTONSTANDARD", L"SurfaceFocus", L"00FF00")
            .Set(L"BUTTONSTANDARD", L"SurfacePressed", L"FF0000")
            .Set(L"BUTTONSTANDARD", L"SurfaceDisabled", L"FFFFFF")
            .Set(L"ELEMENTMAP", L"Surface", L"00FFFF")
            .Set(L"ELEMENTMAP", L"Border", L"FFFFFF")
            .Set(L"ELEMENTMAP", L"Alpha", L"1.0")
            .Set(L"STATICTEXT", L"Text", L"00FF00");
        skin.AddBitmap(L"gps.bmp", test_support::TestSkin::FramedPicture(12, 12, 0x0000FF), false);
        skin.AddBitmap(L"gps_off.bmp", test_support::TestSkin::FramedPicture(12, 12, 0x808080),
                       false);
        skin.AddBitmap(L"gps_fix.bmp", test_support::TestSkin::FramedPicture(12, 12, 0x00FF00),
                       false);
        // The ABC numbers pad, 3 x 4 keys of 10 x 10.
        const std::vector<std::vector<std::wstring>> keys(4, {L"1", L"2", L"3"});
        skin.AddBitmap(L"highnumbers.bmp", test_support::KeyboardPicture(keys, 10, 10, false),
                       false);
        skin.AddBitmap(L"highnumberspressed.bmp", test_support::KeyboardPicture(keys, 10, 10, true),
                       false);
        skin.Write(root);
        IniTextWriter layout;
        layout.Set(L"Ok", L"x", 10)
            .Set(L"Ok", L"y", 20)
            .Set(L"Ok", L"cx", 60)
            .Set(L"Ok", L"cy", 30);
        layout.Set(L"Ok", L"text", L"OK");
        layout.Set(L"Title", L"font", L"Big"); // no size: not a control
        layout.Set(L"Back", L"x", 100).Set(L"Back", L"y", 200).Set(L"Back", L"cx", 40);
        layout.Set(L"Back", L"cy", 40);
        layout.Set(L"Keys", L"keyboard", L"ABC").Set(L"Keys", L"pad", 20);
        layout.Set(L"Keys", L"x", 150).Set(L"Keys", L"y", 250);
        layout.Set(L"NoPicture", L"keyboard", L"T9"); // the T9 letters pictures are missing
        layout.WriteTo(root, kLayout);
    }
    // Puts back the 240 x 320 screen and its layout resolution, so that the test drawn at 480 x
    // 640 does not affect the tests after it.
    void TearDown() override {
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    TempDeviceRoot root;
};

TEST_F(SkinViewTest, ControlsAreDrawnInTheirFourStatesSideBySide) {
    SkinView view;
    std::string error;
    ASSERT_TRUE(view.Render(kSkins, L"Day", kLayout, 240, 320, error)) << error;
    // Names come in the layout's order; Title has no size and NoPicture no bitmaps, so neither is
    // listed.
    EXPECT_EQ(view.Controls(), (std::vector<std::wstring>{L"Ok", L"Back", L"Keys"}));
    // Four panels of 240 with three gaps of 4 between them, 972 in all, so panel n starts at n *
    // 244.
    EXPECT_EQ(view.Width(), 4 * 240 + 3 * 4);
    EXPECT_EQ(view.Height(), 320);
    const std::uint16_t surfaces[] = {Rgb565(255, 0, 0), Rgb565(0, 255, 0), Rgb565(0, 0, 255),
                                      Rgb565(255, 255, 255)};
    for (int state = 0; state < SkinView::kStates; ++state) {
        const int left = state * 244;
        EXPECT_EQ(view.Pixel(left + 12, 22), surfaces[state]) << state;
        EXPECT_EQ(view.Pixel(left + 138, 238), surfaces[state]) << state;
        EXPECT_EQ(view.Pixel(left + 5, 5), Rgb565(64, 64, 64)) << state; // the panel
    }
    const std::string png = root.HostPath(L"\\view.png");
    ASSERT_TRUE(view.WritePng(png, error)) << error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(test_support::ReadPng(png, width, height, rgb));
    EXPECT_EQ(width, view.Width());
    // Three bytes a pixel, row by row: the red byte of pixel (12, 22) is at (22 * 972 + 12) * 3 =
    // 64188. It must be 255 and not 248, so the 5-bit red is widened to the full range.
    EXPECT_EQ(rgb[(22u * width + 12) * 3], 255);
}

TEST_F(SkinViewTest, KeyboardsAreDrawnWithTheirTopLeftKeyHeldInThePressedPanel) {
    SkinView view;
    std::string error;
    ASSERT_TRUE(view.Render(kSkins, L"Day", kLayout, 240, 320, error)) << error;
    const std::uint16_t face = Rgb565(24, 40, 96);
    const std::uint16_t held = Rgb565(255, 160, 0);
    for (int state = 0; state < SkinView::kStates; ++state) {
        const int left = state * 244;
        // The 30 x 40 pad starts at (150, 250), so its first key covers 150 to 159 across and 250
        // to 259 down. The pad's last pixel is (179, 289), which puts the third point below on the
        // bare panel.
        EXPECT_EQ(view.Pixel(left + 151, 251), state == 2 ? held : face) << state;
        EXPECT_EQ(view.Pixel(left + 171, 281), face) << state; // the bottom-right key
        EXPECT_EQ(view.Pixel(left + 181, 291), Rgb565(64, 64, 64)) << state;
    }
}

TEST_F(SkinViewTest, LayoutIsScaledToTheScreen) {
    SkinView view;
    std::string error;
    ASSERT_TRUE(view.Render(kSkins, L"Day", kLayout, 480, 640, error)) << error;
    // Positions and sizes double against the 240 x 320 layout: Ok covers 20 to 139 across and 40
    // to 99 down.
    EXPECT_EQ(view.Pixel(2 * 10 + 2, 2 * 20 + 2), Rgb565(255, 0, 0));
    EXPECT_EQ(view.Pixel(2 * 70 + 2, 2 * 20 + 2), Rgb565(64, 64, 64)); // right of the button
    EXPECT_EQ(view.Pixel(2 * 70 - 2, 2 * 50 - 2), Rgb565(255, 0, 0));
}

TEST_F(SkinViewTest, TextsPicturesAndStatusControlsAreDrawnToo) {
    IniTextWriter layout;
    layout.Set(L"Title", L"kind", L"static").Set(L"Title", L"x", 0).Set(L"Title", L"y", 0);
    layout.Set(L"Title", L"cx", 100).Set(L"Title", L"cy", 20).Set(L"Title", L"text", L"MMMM");
    layout.Set(L"Title", L"font", L"Normal");
    layout.Set(L"Map", L"kind", L"picture").Set(L"Map", L"x", 10).Set(L"Map", L"y", 40);
    layout.Set(L"Map", L"cx", 30).Set(L"Map", L"cy", 20);
    layout.Set(L"Gps", L"kind", L"gps").Set(L"Gps", L"x", 100).Set(L"Gps", L"y", 100);
    layout.Set(L"Gps", L"cx", 20).Set(L"Gps", L"cy", 20).Set(L"Gps", L"PicNormal", L"gps.bmp");
    layout.Set(L"Gps", L"PicDisabled", L"gps_off.bmp").Set(L"Gps", L"PicPressed", L"gps_fix.bmp");
    // Replaces the layout of SetUp, so its buttons and keyboards must not show up in Controls.
    layout.WriteTo(root, kLayout);
    SkinView view;
    std::string error;
    ASSERT_TRUE(view.Render(kSkins, L"Day", kLayout, 240, 320, error)) << error;
    EXPECT_EQ(view.Controls(), (std::vector<std::wstring>{L"Title", L"Map", L"Gps"}));
    // The GPS pictures of statuses 0, 1, 2 and 0 again, centred in the control.
    const std::uint16_t gps[] = {Rgb565(0, 0, 255), Rgb565(128, 128, 128), Rgb565(0, 255, 0),
                                 Rgb565(0, 0, 255)};
    for (int state = 0; state < SkinView::kStates; ++state) {
        const int left = state * 244;
        int green = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                green += view.Pixel(left + x, y) == Rgb565(0, 255, 0) ? 1 : 0;
        // The glyph shapes are not fixed here, so green pixels are counted over the label's 100 x
        // 20 area instead of checking single points.
        EXPECT_GT(green, 20) << state;                                        // the text
        EXPECT_EQ(view.Pixel(left + 10, 40), Rgb565(255, 255, 255)) << state; // the border
        EXPECT_EQ(view.Pixel(left + 20, 50), Rgb565(255, 255, 0)) << state;   // the surface
        // The 12 x 12 picture covers 104 to 115 in the 20 x 20 control, so 110 lies well inside
        // its frame.
        EXPECT_EQ(view.Pixel(left + 110, 110), gps[state]) << state;
    }
}

TEST_F(SkinViewTest, MissingLayoutOrSkinIsReported) {
    SkinView view;
    std::string error;
    // Each call lacks one thing only, and the second text must replace the first in error.
    EXPECT_FALSE(view.Render(kSkins, L"Day", L"\\Layout\\None.ini", 240, 320, error));
    EXPECT_EQ(error, "the layout file does not exist");
    EXPECT_FALSE(view.Render(kSkins, L"Night", kLayout, 240, 320, error));
    EXPECT_EQ(error, "the skin folder does not exist");
}

} // namespace
