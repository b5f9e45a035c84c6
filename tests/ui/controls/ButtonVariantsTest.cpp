#include "ui/controls/CCenteredListButton.h"
#include "ui/controls/CListCommandButton.h"
#include "ui/controls/CListItemButton.h"
#include "ui/controls/CMapButton.h"
#include "ui/controls/CPopupButton.h"
#include "ui/controls/CSplitButton.h"

#include "tests/support/platform/DibSurface.h"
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
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Variants.ini";

class ButtonVariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSkin skin(kSkins, L"Day");
        skin.Style()
            .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
            .Set(L"BUTTONSTANDARD", L"SurfaceNormal", L"00FF00")
            .Set(L"BUTTONPOPUP", L"Alpha", L"0.5")
            .Set(L"BUTTONMAP", L"Alpha", L"0.6")
            .Set(L"BUTTONMAP", L"SurfaceNormal", L"FF0000")
            .Set(L"BUTTONLISTBOX", L"Alpha", L"1")
            .Set(L"BUTTONLISTBOX", L"SurfaceNormal", L"0000FF")
            .Set(L"BUTTONVESKDUAL", L"Alpha", L"1")
            .Set(L"BUTTONVESKDUAL", L"DrawBorder", 1)
            .Set(L"BUTTONLISTBOXCENTER", L"Alpha", L"1")
            .Set(L"BUTTONLISTBOXCENTER", L"SurfaceNoResult", L"0000C0")
            .Set(L"BUTTONLISTBOXCENTER", L"SurfaceSearch", L"00C0C0");
        skin.AddBitmap(L"back.bmp", TestSkin::FramedPicture(8, 8, 0x00FF00), false);
        skin.Write(root);
        style.Load(kSkins, L"Day");
        CSkinButton::SetSkinStyle(&style);
    }

    void TearDown() override {
        CSkinButton::SetSkinStyle(nullptr);
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    void Set(CSkinButton& button, const wchar_t* text) {
        EXPECT_TRUE(button.Create(text, WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 7));
        button.ReadLayout(kLayout);
        button.ApplySkinStyle();
    }

    // The colour the button paints at (12, 6) onto a surface of the given colour.
    COLORREF Paint(CSkinButton& button, COLORREF behind = RGB(1, 2, 3)) {
        DibSurface cell(24, 12, DibSurface::Format::Rgb32);
        cell.Fill(behind);
        DRAWITEMSTRUCT item{
            ODT_BUTTON,         7, 0, ODA_DRAWENTIRE, 0, button.GetSafeHwnd(), cell.Dc(),
            RECT{0, 0, 24, 12}, 0};
        button.DrawItem(&item);
        return cell.Pixel(12, 6);
    }

    TempDeviceRoot root;
    CSkinStyle style;
    test_support::RecordingParent parent;
    IniTextWriter layout;
};

TEST_F(ButtonVariantsTest, SplitPositionIsHalfTheScaledWidthOrUnscaledPixels) {
    platform::SetScreenSize(480, 640);
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    layout.Set(L"Half", L"x", 0).Set(L"Half", L"cx", 100).Set(L"Half", L"cy", 20);
    layout.Set(L"Fixed", L"x", 0).Set(L"Fixed", L"cx", 100).Set(L"Fixed", L"cy", 20);
    layout.Set(L"Fixed", L"SplitPosition", 80);
    layout.WriteTo(root, kLayout);
    CSplitButton half(L"Half");
    Set(half, L"Volume");
    CSplitButton fixed(L"Fixed");
    Set(fixed, L"Volume");
    EXPECT_EQ(half.GetLayoutRect().Width(), 200);
    EXPECT_EQ(half.GetSplitPosition(), 100);
    EXPECT_EQ(fixed.GetSplitPosition(), 80);
}

TEST_F(ButtonVariantsTest, SplitButtonWithoutLabelShowsTheWindowText) {
    layout.Set(L"Row", L"x", 0).Set(L"Row", L"cx", 120).Set(L"Row", L"cy", 20);
    layout.WriteTo(root, kLayout);
    CSplitButton row(L"Row");
    Set(row, L"Window text");
    EXPECT_TRUE(row.IsDrawingEnabled());
    // Colours of BUTTONSTANDARD, the border of BUTTONVESKDUAL.
    EXPECT_EQ(row.GetColor(CSkinButton::kSurfaceNormal), RGB(0, 255, 0));
    DibSurface cell(120, 20, DibSurface::Format::Rgb32);
    DRAWITEMSTRUCT item{ODT_BUTTON,          7, 0, ODA_DRAWENTIRE, 0, row.GetSafeHwnd(), cell.Dc(),
                        RECT{0, 0, 120, 20}, 0};
    row.DrawItem(&item);
    EXPECT_EQ(row.GetLabel(), L"Window text");
    EXPECT_EQ(cell.Pixel(0, 10), RGB(0, 0, 0));     // the border
    EXPECT_EQ(cell.Pixel(110, 10), RGB(0, 255, 0)); // the surface on the right
    row.SetLabel(L"Left");
    row.SetValue(L"Right");
    row.DrawItem(&item);
    EXPECT_EQ(row.GetLabel(), L"Right"); // the value is fitted last
}

TEST_F(ButtonVariantsTest, TranslucentKindsAreDrawnOnlyAsTheirRulesSay) {
    layout.WriteTo(root, kLayout);
    CPopupButton popup(L"Popup");
    EXPECT_EQ(popup.GetTextOffset(), 4); // until a layout gives its own
    Set(popup, L"Menu");
    EXPECT_FALSE(popup.IsDrawingEnabled()); // BUTTONPOPUP Alpha 0.5
    EXPECT_EQ(Paint(popup), RGB(1, 2, 3));

    CMapButton map(L"Map");
    EXPECT_TRUE(map.IsDrawingEnabled());
    ASSERT_TRUE(map.Create(L"", WS_VISIBLE, RECT{0, 0, 24, 12}, &parent, 8));
    map.SetDefaultColors(false);
    EXPECT_EQ(map.GetColor(CSkinButton::kSurfaceNormal), RGB(0, 0, 255));
    EXPECT_EQ(map.GetAlpha(), 255);
    EXPECT_EQ(Paint(map), RGB(0, 0, 255)); // drawn until the skin is applied
    map.ApplySkinStyle();
    EXPECT_FALSE(map.IsDrawingEnabled());
    EXPECT_EQ(Paint(map), RGB(1, 2, 3));

    CObject* created = RUNTIME_CLASS(CPopupButton)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CLinkedButton)));
    EXPECT_EQ(static_cast<CPopupButton*>(created)->GetName(), L"");
    delete created;
}

TEST_F(ButtonVariantsTest, CentredListButtonShowsItsSearchColoursOverBackgrounds) {
    layout.Set(L"Centre", L"BackNormal", L"back.bmp");
    layout.WriteTo(root, kLayout);
    CCenteredListButton centre(L"Centre");
    Set(centre, L"");
    EXPECT_EQ(Paint(centre), RGB(0, 255, 0)); // the background bitmap
    centre.searchState = CCenteredListButton::kNoResult;
    EXPECT_EQ(Paint(centre), RGB(0xC0, 0, 0));
    centre.searchState = CCenteredListButton::kSearching;
    EXPECT_EQ(Paint(centre), RGB(0xC0, 0xC0, 0));

    // Without a skin the colours are orange and red.
    CSkinButton::SetSkinStyle(nullptr);
    centre.SetDefaultColors(false);
    EXPECT_EQ(centre.GetSearchColor(), RGB(255, 197, 0));
    EXPECT_EQ(centre.GetNoResultColor(), RGB(255, 0, 0));
}

TEST_F(ButtonVariantsTest, ListButtonsPostTypedCharactersToTheParent) {
    layout.WriteTo(root, kLayout);
    CListItemButton item(L"Item");
    Set(item, L"Berlin");
    CListCommandButton command(L"Command");
    Set(command, L"More");
    EXPECT_EQ(item.GetColor(CSkinButton::kSurfaceNormal), RGB(255, 0, 0));
    for (CSkinButton* button :
         {static_cast<CSkinButton*>(&item), static_cast<CSkinButton*>(&command)}) {
        parent.messages.clear();
        button->SendMessage(WM_CHAR, L'b', 0);
        EXPECT_TRUE(parent.Of(WM_CHAR).empty()); // posted, not sent
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, parent.GetSafeHwnd(), WM_CHAR, WM_CHAR, PM_REMOVE));
        EXPECT_EQ(message.wParam, static_cast<WPARAM>(L'b'));
        EXPECT_EQ(message.lParam, 1);
    }
}

} // namespace
