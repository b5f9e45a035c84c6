#include "ui/controls/CSkinStatic.h"

#include "platform/mfc/CRect.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Statics.ini";
constexpr COLORREF kBack = RGB(0, 0, 0x80);
constexpr COLORREF kYellow = RGB(255, 255, 0);

std::string Golden(const char* name) {
    return (test_support::SourceTreePath("tests/ui/controls/golden") / name).string();
}

// Pixels of the surface whose colour differs from the background.
int Drawn(const DibSurface& surface, const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += surface.Pixel(x, y) != surface.Pixel(0, 0) ? 1 : 0;
    return count;
}

// The leftmost and rightmost columns in the area holding a pixel of the colour.
std::pair<int, int> ColumnsOf(const DibSurface& surface, const RECT& area, COLORREF colour) {
    int left = -1;
    int right = -1;
    for (int x = area.left; x < area.right; ++x)
        for (int y = area.top; y < area.bottom; ++y)
            if (surface.Pixel(x, y) == (colour & 0xF8FCF8)) {
                if (left < 0)
                    left = x;
                right = x;
            }
    return {left, right};
}

void FillRed(CMemoryBitmap& bitmap, int width, int height) {
    bitmap.EnsureDib(width, height);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, width, height};
    FillRect(bitmap.GetDC(), &all, red);
    bitmap.ReleaseDC();
    DeleteObject(red);
}

class CSkinStaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Design units are pixels here, whatever an earlier test left.
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        TestSkin skin(kSkins, L"Day");
        skin.Style().Set(L"FONT", L"Normal_SIZE", 11).Set(L"STATICTEXT", L"Font", L"Normal");
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinStatic::SetSkinStyle(&style);
    }
    void TearDown() override {
        CSkinStatic::SetSkinStyle(nullptr);
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    void Place(const std::wstring& name, int x, int y, int cx, int cy) {
        layout.Set(name, L"x", x).Set(name, L"y", y).Set(name, L"cx", cx).Set(name, L"cy", cy);
    }

    std::unique_ptr<CSkinStatic> Make(const std::wstring& name, const wchar_t* text) {
        auto element = std::make_unique<CSkinStatic>(name);
        element->ReadLayout(kLayout);
        element->ApplySkinStyle();
        element->SetText(text);
        return element;
    }

    TempDeviceRoot root;
    CSkinStyle style;
    IniTextWriter layout;
};

TEST_F(CSkinStaticTest, LayoutKeysGiveGeometryColourFlagsAndOutline) {
    platform::SetScreenSize(480, 640);
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    Place(L"Title", 10, 5, 100, 20);
    layout.Set(L"Title", L"TextColor", L"00FFFF").Set(L"Title", L"outline", 1);
    layout.Set(L"Title", L"TextFlags", L"Right VCenter SingleLine");
    layout.Set(L"Plain", L"x", 3);
    layout.WriteTo(root, kLayout);
    auto title = Make(L"Title", L"");
    EXPECT_EQ(CRect(title->GetRect()), CRect(20, 10, 220, 50));
    EXPECT_EQ(title->GetTextColor(), kYellow); // "00FFFF" is 0x00BBGGRR
    EXPECT_TRUE(title->IsOutlined());
    EXPECT_EQ(title->GetTextFlags(),
              UINT{DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS});
    EXPECT_NE(title->GetFontObject(), nullptr);

    // No TextColor: the STATICTEXT record's text colour (white unless the skin says).
    auto plain = Make(L"Plain", L"");
    EXPECT_EQ(plain->GetTextColor(), RGB(255, 255, 255));
    EXPECT_EQ(plain->GetTextFlags(), CSkinStatic::kDefaultTextFlags);
    EXPECT_FALSE(plain->IsOutlined());
    EXPECT_EQ(CRect(plain->GetRect()), CRect(6, 0, 6, 0));
}

// One picture of the cases: an outlined three-letter text, a right-aligned one, a section
// with only x and y (plain text clipped away, outlined drawn at x, y), an invisible element
// with a saved background, and a framed one.
TEST_F(CSkinStaticTest, ElementsDrawAsTheirFlagsAndOutlineSay) {
    Place(L"Outlined", 2, 2, 60, 16);
    layout.Set(L"Outlined", L"outline", 1).Set(L"Outlined", L"TextColor", L"00FFFF");
    Place(L"Right", 0, 20, 100, 18);
    layout.Set(L"Right", L"TextFlags", L"Right VCenter SingleLine");
    layout.Set(L"OnlyPlain", L"x", 4).Set(L"OnlyPlain", L"y", 42);
    layout.Set(L"OnlyOutlined", L"x", 50).Set(L"OnlyOutlined", L"y", 42);
    layout.Set(L"OnlyOutlined", L"outline", 1);
    Place(L"Hidden", 0, 60, 40, 18);
    Place(L"Framed", 50, 60, 48, 18);
    layout.Set(L"Framed", L"TextFlags", L"HCenter VCenter SingleLine");
    layout.WriteTo(root, kLayout);

    DibSurface surface(100, 80, DibSurface::Format::Rgb565);
    surface.Fill(kBack);
    auto outlined = Make(L"Outlined", L"Abc");
    auto right = Make(L"Right", L"End");
    auto onlyPlain = Make(L"OnlyPlain", L"Gone");
    auto onlyOutlined = Make(L"OnlyOutlined", L"Kept");
    auto hidden = Make(L"Hidden", L"Hidden");
    hidden->visible = false;
    hidden->savedBackground = true;
    FillRed(hidden->background, 40, 18);
    auto framed = Make(L"Framed", L"Box");
    framed->frame = true;
    framed->SetBackColor(RGB(0, 255, 0));
    for (CSkinStatic* element : {outlined.get(), right.get(), onlyPlain.get(), onlyOutlined.get(),
                                 hidden.get(), framed.get()})
        element->Draw(surface.Dc());

    // The outline: black copies beside the yellow text, each letter 2 pixels further on
    // than its width, so "Abc" spans more than the same text drawn plainly.
    const auto [yellowLeft, yellowRight] = ColumnsOf(surface, RECT{0, 0, 100, 19}, kYellow);
    const auto [blackLeft, blackRight] = ColumnsOf(surface, RECT{0, 0, 100, 19}, 0);
    EXPECT_LE(yellowLeft, 4); // placed at the left edge
    EXPECT_EQ(blackLeft, yellowLeft - 1);
    EXPECT_EQ(blackRight, yellowRight + 1);
    {
        DibSurface plain(100, 20, DibSurface::Format::Rgb565);
        plain.Fill(kBack);
        CSkinStatic same(L"none");
        same.SetText(L"Abc");
        same.SetRect(RECT{2, 2, 62, 18});
        same.SetFont(L"");
        same.SetTextFlags(DT_LEFT | DT_TOP | DT_SINGLELINE);
        same.SetTextColor(kYellow);
        same.Draw(plain.Dc());
        const auto [plainLeft, plainRight] = ColumnsOf(plain, RECT{0, 0, 100, 20}, kYellow);
        EXPECT_EQ(plainLeft, yellowLeft);
        EXPECT_GE(yellowRight - plainRight, 4); // two gaps of 2 pixels
    }
    // Right-aligned: the text ends near the right edge.
    const auto [rightLeft, rightRight] =
        ColumnsOf(surface, RECT{0, 20, 100, 38}, RGB(255, 255, 255));
    EXPECT_GT(rightLeft, 60);
    EXPECT_GE(rightRight, 95);
    // Only x and y: the plain text is clipped away, the outlined one is drawn at (x, y).
    EXPECT_EQ(Drawn(surface, RECT{0, 40, 48, 58}), 0);
    EXPECT_GT(Drawn(surface, RECT{48, 40, 100, 58}), 20);
    // Invisible: not even its saved background.
    EXPECT_EQ(Drawn(surface, RECT{0, 60, 40, 78}), 0);
    // The frame is one pixel wide, the text inside it.
    EXPECT_EQ(surface.Pixel(50, 60), RGB(0, 255, 0) & 0xF8FCF8);
    EXPECT_EQ(surface.Pixel(97, 77), RGB(0, 255, 0) & 0xF8FCF8);
    EXPECT_EQ(surface.Pixel(51, 61), kBack & 0xF8FCF8);

    EXPECT_TRUE(test_support::MatchesGolden(
        Golden("SkinStatics.png"), surface.Width(), surface.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(surface.Raw(x, y)); }));
}

TEST_F(CSkinStaticTest, ASavedBackgroundIsCopiedFirst) {
    Place(L"Saved", 10, 10, 20, 10);
    layout.WriteTo(root, kLayout);
    auto element = Make(L"Saved", L"");
    element->savedBackground = true;
    FillRed(element->background, 20, 10);
    DibSurface surface(40, 30, DibSurface::Format::Rgb565);
    surface.Fill(kBack);
    element->Draw(surface.Dc());
    EXPECT_EQ(surface.Pixel(10, 10), RGB(255, 0, 0) & 0xF8FCF8);
    EXPECT_EQ(surface.Pixel(29, 19), RGB(255, 0, 0) & 0xF8FCF8);
    EXPECT_EQ(surface.Pixel(30, 19), kBack & 0xF8FCF8);
}

} // namespace
