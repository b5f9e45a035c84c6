/*
 * Tests a skinned picture control: its surface, bitmap and border, its blending with what lies
 * behind it, and its geometry. SetUp only fills the skin in memory, so that a test can still
 * change it; LoadSkin then writes and loads it, and Make builds a control from the layout file. To
 * draw, a test calls PrepareBackground, which composes the back buffer, and then Draw, which
 * copies it to a surface. Screen size and skin pointer are shared between tests, so TearDown
 * resets both.
 */
#include "ui/controls/CSkinPicture.h"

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

#include <memory>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Map.ini";

// Drops the bits lost in a 16-bit pixel: RGB(255, 0, 0) becomes (248, 0, 0), which is how red
// reads back from an Rgb565 surface.
COLORREF As565(COLORREF colour) {
    return colour & 0xF8FCF8;
}

class CSkinPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Design units are pixels here, whatever an earlier test left.
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        skin.Style()
            .Set(L"ELEMENTMAP", L"Border", L"0000FF")
            .Set(L"ELEMENTMAP", L"Surface", L"00FF00")
            .Set(L"ELEMENTMAP", L"Text", L"00FFFF")
            .Set(L"ELEMENTMAP", L"Alpha", L"1.0")
            .Set(L"BUTTONMAP", L"TextPressed", L"FF0000");
        skin.AddBitmap(L"panel.bmp", TestSkin::FramedPicture(10, 10, 0x0000FF), false);
    }
    void TearDown() override {
        CSkinPicture::SetSkinStyle(nullptr);
        SetScreen(240, 320);
    }

    // The layout resolution is set up again after each change of size; without Init the scale
    // would still be that of the old screen.
    static void SetScreen(int width, int height) {
        platform::SetScreenSize(width, height);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // Call this after the last change to `skin` and before Make: later changes would not reach the
    // files, and ApplySkinStyle needs the style pointer.
    void LoadSkin() {
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinPicture::SetSkinStyle(&style);
    }

    // Needs the layout file on disk. The 1 by 1 window takes its place and size from the control's
    // section.
    std::unique_ptr<CSkinPicture> Make(const std::wstring& name) {
        auto picture = std::make_unique<CSkinPicture>(name);
        EXPECT_TRUE(picture->CreateEx(0, L"RecordingParent", L"", WS_CHILD | WS_VISIBLE,
                                      RECT{0, 0, 1, 1}, &parent, 1));
        picture->ReadLayout(kLayout);
        picture->ApplySkinStyle();
        return picture;
    }

    // Converts the window's screen position into the parent's client coordinates. Only the corner
    // is converted; width and height are added back, as a move does not change them.
    RECT InParent(const CSkinPicture& picture) const {
        RECT rect{};
        GetWindowRect(picture.GetSafeHwnd(), &rect);
        POINT topLeft{rect.left, rect.top};
        ScreenToClient(parent.GetSafeHwnd(), &topLeft);
        return RECT{topLeft.x, topLeft.y, topLeft.x + rect.right - rect.left,
                    topLeft.y + rect.bottom - rect.top};
    }

    TempDeviceRoot root;
    TestSkin skin{kSkins, L"Day"};
    CSkinStyle style;
    test_support::RecordingParent parent;
    IniTextWriter layout;
};

// A border of width 1 at double size, around the ELEMENTMAP surface colour, and a second
// picture with a background bitmap whose magenta frame stays transparent.
TEST_F(CSkinPictureTest, PicturesDrawTheirSurfaceOrBitmapWithAScaledBorder) {
    SetScreen(480, 640);
    LoadSkin();
    layout.Set(L"plain", L"x", 10).Set(L"plain", L"y", 20).Set(L"plain", L"cx", 20);
    layout.Set(L"plain", L"cy", 12);
    layout.Set(L"panel", L"x", 0).Set(L"panel", L"y", 0).Set(L"panel", L"cx", 20);
    layout.Set(L"panel", L"cy", 12).Set(L"panel", L"bitmap", L"panel.bmp");
    layout.WriteTo(root, kLayout);
    auto plain = Make(L"plain");
    auto panel = Make(L"panel");
    // Switches the border off, so this picture shows nothing but its bitmap and what the bitmap
    // leaves free.
    panel->SetBorder(false, 1);
    // Everything doubles: x 20, y 40, right 20 + 2 x 20 = 60, bottom 40 + 2 x 12 = 64.
    EXPECT_EQ(CRect(InParent(*plain)), CRect(20, 40, 60, 64));
    EXPECT_EQ(plain->GetTextColor(), RGB(255, 255, 0));
    // The second text colour comes from another record, the pressed text of BUTTONMAP.
    EXPECT_EQ(plain->GetSecondTextColor(), RGB(0, 0, 255));
    EXPECT_FALSE(plain->IsTranslucent());

    // Two pictures 24 pixels high with two grey rows between them: 24 + 2 + 24 = 50.
    DibSurface surface(40, 50, DibSurface::Format::Rgb565);
    surface.Fill(RGB(128, 128, 128));
    // An opaque picture needs nothing from behind it, so no parent DC is passed.
    plain->PrepareBackground(nullptr);
    plain->Draw(surface.Dc());
    DibSurface second(40, 24, DibSurface::Format::Rgb565);
    second.Fill(RGB(128, 128, 128));
    panel->PrepareBackground(nullptr);
    panel->Draw(second.Dc());
    BitBlt(surface.Dc(), 0, 26, 40, 24, second.Dc(), 0, 0, SRCCOPY);

    // The border of width 1 is scaled to two pixels: columns 0 and 1 are red, and column 2 already
    // shows the surface.
    for (int edge : {0, 1})
        EXPECT_EQ(surface.Pixel(edge, 10), As565(RGB(255, 0, 0))) << edge;
    EXPECT_EQ(surface.Pixel(2, 10), As565(RGB(0, 255, 0)));
    EXPECT_EQ(surface.Pixel(38, 23), As565(RGB(255, 0, 0)));
    // At the far corner the border takes columns 38 and 39 and rows 22 and 23, so (37, 21) is the
    // last surface pixel.
    EXPECT_EQ(surface.Pixel(37, 21), As565(RGB(0, 255, 0)));
    EXPECT_EQ(surface.Pixel(20, 26 + 12), As565(RGB(0, 0, 255))); // the bitmap's block
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "SkinPictures.png").string(),
        surface.Width(), surface.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(surface.Raw(x, y)); }));
}

TEST_F(CSkinPictureTest, AnOpaquePictureWithoutBitmapShowsTheDefaultBlackSurface) {
    skin.Style().Set(L"ELEMENTMAP", L"Surface", L"");
    LoadSkin();
    layout.Set(L"p", L"x", 0).Set(L"p", L"y", 0).Set(L"p", L"cx", 8).Set(L"p", L"cy", 8);
    layout.WriteTo(root, kLayout);
    auto picture = Make(L"p");
    picture->SetBorder(false, 1);
    DibSurface surface(8, 8, DibSurface::Format::Rgb565);
    // Starting from white proves that the black found below was really painted.
    surface.Fill(RGB(255, 255, 255));
    picture->PrepareBackground(nullptr);
    picture->Draw(surface.Dc());
    EXPECT_EQ(surface.Pixel(4, 4), 0u);
}

TEST_F(CSkinPictureTest, TranslucentPicturesTintWhatLiesBehindAndKeepTheirFaceWithoutIt) {
    skin.Style().Set(L"ELEMENTMAP", L"Alpha", L"0.5").Set(L"ELEMENTMAP", L"Surface", L"FFFFFF");
    LoadSkin();
    layout.Set(L"t", L"x", 4).Set(L"t", L"y", 4).Set(L"t", L"cx", 10).Set(L"t", L"cy", 10);
    layout.WriteTo(root, kLayout);
    auto picture = Make(L"t");
    picture->SetBorder(false, 1);
    EXPECT_TRUE(picture->IsTranslucent());
    // 0.5 x 255 = 127.5, cut down to 127.
    EXPECT_EQ(picture->GetAlpha(), 127);

    DibSurface behind(20, 20, DibSurface::Format::Rgb565);
    behind.Fill(RGB(0, 0, 255));
    picture->PrepareBackground(behind.Dc());
    DibSurface face(10, 10, DibSurface::Format::Rgb565);
    picture->Draw(face.Dc());
    // Red and green (255 x 127 + 0 x 128) / 255 = 127; blue stays 255.
    const COLORREF tinted = face.Pixel(5, 5);
    // The tolerances follow the pixel format: red moves in steps of 8 and green in steps of 4.
    EXPECT_NEAR(GetRValue(tinted), 127, 8);
    EXPECT_NEAR(GetGValue(tinted), 127, 4);
    EXPECT_GE(GetBValue(tinted), 0xF0);

    // What the subclass drew stays when no parent DC is given.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 10, 10};
    // Paints straight into the back buffer, as a subclass would.
    FillRect(picture->GetBackBuffer().GetDC(), &all, red);
    picture->GetBackBuffer().ReleaseDC();
    DeleteObject(red);
    // Without a parent DC a translucent picture must leave its buffer alone. A repaint here would
    // wipe out the red.
    picture->PrepareBackground(nullptr);
    picture->Draw(face.Dc());
    EXPECT_EQ(face.Pixel(5, 5), As565(RGB(255, 0, 0)));
}

TEST_F(CSkinPictureTest, MoveByShiftsTheWindowWithinItsParent) {
    LoadSkin();
    layout.Set(L"m", L"x", 30).Set(L"m", L"y", 50).Set(L"m", L"cx", 40).Set(L"m", L"cy", 20);
    layout.WriteTo(root, kLayout);
    auto picture = Make(L"m");
    // Clears the update region left from creation, so that the one found later can only come from
    // the move.
    ValidateRect(picture->GetSafeHwnd(), nullptr);
    picture->MoveBy(0, -10);
    EXPECT_EQ(CRect(InParent(*picture)), CRect(30, 40, 70, 60));
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(picture->GetSafeHwnd(), &update, FALSE)); // repainted
}

// The geometry is kept in design units: reading the layout again after a rotation, from a
// file that lacks a key, scales the design value once, never the pixels held.
TEST_F(CSkinPictureTest, ReadingTheLayoutAgainScalesDesignUnitsOnce) {
    SetScreen(480, 640);
    LoadSkin();
    layout.Set(L"g", L"x", 10).Set(L"g", L"y", 20).Set(L"g", L"cx", 30).Set(L"g", L"cy", 40);
    layout.WriteTo(root, kLayout);
    auto picture = Make(L"g");
    // Doubled design values: 20, 40, 20 + 60 = 80 and 40 + 80 = 120.
    EXPECT_EQ(CRect(picture->GetLayoutRect()), CRect(20, 40, 80, 120));

    IniTextWriter partial;
    partial.Set(L"g", L"x", 12);
    partial.WriteTo(root, kLayout);
    picture->ReadLayout(kLayout);
    // Only x is new, 12 x 2 = 24. The other values come from the design units kept, so the width
    // is still 30 x 2 = 60 and the right edge 84; scaling the held 60 pixels again would give 120.
    EXPECT_EQ(CRect(picture->GetLayoutRect()), CRect(24, 40, 84, 120));
    SetScreen(240, 320);
    picture->ReadLayout(kLayout);
    // At the base size the same design units count once: 12, 20, 12 + 30 = 42 and 20 + 40 = 60.
    EXPECT_EQ(CRect(picture->GetLayoutRect()), CRect(12, 20, 42, 60));
    // The window itself has to follow, not just the stored rectangle.
    EXPECT_EQ(CRect(InParent(*picture)), CRect(12, 20, 42, 60));
}

} // namespace
