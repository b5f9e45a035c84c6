/*
 * Tests a skinned, owner-drawn push button and check box: geometry, text flags, pictures, label
 * fitting, check state, input and painting. Each test writes its own layout file and then calls
 * Make, which creates the button below a recording parent, reads its layout section and applies
 * the skin held in a class-wide pointer. Drawing is mostly tested by handing DrawItem a structure
 * that points at a memory surface; one test goes through a real window paint instead. DrawItem can
 * also change the label, by cutting or wrapping it, so the label is read after drawing.
 */
#include "ui/controls/CSkinButton.h"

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
#include <vector>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

const std::wstring kSkins = L"\\Storage Card\\Skins";
const std::wstring kLayout = L"\\Storage Card\\Ruvato\\Layout\\Test.ini";

// A skin whose standard buttons are opaque, framed and coloured by state, with a green
// and a red picture; the layout file is written by each test.
class CSkinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSkin skin(kSkins, L"Day");
        skin.Style()
            .Set(L"BUTTONSTANDARD", L"TextNormal", L"FFFFFF")
            .Set(L"BUTTONSTANDARD", L"TextFocus", L"00FFFF")
            .Set(L"BUTTONSTANDARD", L"TextPressed", L"000000")
            .Set(L"BUTTONSTANDARD", L"TextDisabled", L"A0A0A0")
            .Set(L"BUTTONSTANDARD", L"SurfaceNormal", L"800000")
            .Set(L"BUTTONSTANDARD", L"SurfaceFocus", L"008000")
            .Set(L"BUTTONSTANDARD", L"SurfacePressed", L"C0C0C0")
            .Set(L"BUTTONSTANDARD", L"SurfaceDisabled", L"404040")
            .Set(L"BUTTONSTANDARD", L"BorderNormal", L"FFFFFF")
            .Set(L"BUTTONSTANDARD", L"BorderFocus", L"00FFFF")
            .Set(L"BUTTONSTANDARD", L"BorderPressed", L"0000FF")
            .Set(L"BUTTONSTANDARD", L"BorderDisabled", L"808080")
            .Set(L"BUTTONSTANDARD", L"DrawBorder", 1)
            .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
            .Set(L"FONT", L"Normal_SIZE", 11);
        // The picture colours are given red first, the reverse of the skin text above: 0xE00000 is
        // red, while the text 800000 is a dark blue.
        skin.AddBitmap(L"go.bmp", TestSkin::FramedPicture(12, 12, 0x00C000), false);
        skin.AddBitmap(L"stop.bmp", TestSkin::FramedPicture(12, 12, 0xE00000), false);
        skin.Write(root);
        // Load reads the files that Write has just produced, so the order of these calls matters.
        style.Load(kSkins, L"Day");
        CSkinButton::SetSkinStyle(&style);
    }

    void TearDown() override {
        // The pointer is cleared before the fixture's style is destroyed. The screen size goes
        // back as well: one test doubles it and SetUp does not set it, so later tests would
        // otherwise get layouts twice as large.
        CSkinButton::SetSkinStyle(nullptr);
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // A button of the layout section, created, laid out and skinned.
    std::unique_ptr<CSkinButton> Make(const std::wstring& name, const wchar_t* text,
                                      DWORD style = BS_PUSHBUTTON) {
        auto button = std::make_unique<CSkinButton>(name);
        // The 10 by 10 rectangle is only a start value; ReadLayout applies the geometry of the
        // button's section. The layout file must therefore be written before Make is called.
        EXPECT_TRUE(button->Create(text, WS_VISIBLE | style, RECT{0, 0, 10, 10}, &parent, 100));
        button->ReadLayout(kLayout);
        button->ApplySkinStyle();
        return button;
    }

    // Members are destroyed in reverse order, so the parent and the style go before the root.
    // Buttons are locals of the tests and are gone before any of these.
    TempDeviceRoot root;
    CSkinStyle style;
    test_support::RecordingParent parent;
    IniTextWriter layout;
};

TEST_F(CSkinButtonTest, GeometryIsScaledAndPaddingsAreNot) {
    // Twice the width and height of the 240 by 320 base doubles the geometry: x 10 and y 20 become
    // 20 and 40, and the size 100 by 40 becomes 200 by 80, which puts the right and bottom edges
    // at 220 and 120.
    platform::SetScreenSize(480, 640);
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    layout.Set(L"Ok", L"x", 10).Set(L"Ok", L"y", 20).Set(L"Ok", L"cx", 100).Set(L"Ok", L"cy", 40);
    layout.Set(L"Ok", L"padding", 4).Set(L"Ok", L"TextOffset", 3);
    layout.WriteTo(root, kLayout);
    auto button = Make(L"Ok", L"OK");
    EXPECT_EQ(button->GetLayoutRect(), CRect(20, 40, 220, 120));
    RECT client{};
    button->GetClientRect(&client);
    // The client area is as large as the whole button, so the window has no frame of its own and
    // the border must be drawn by the button.
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 80);
    RECT onScreen{};
    GetWindowRect(button->GetSafeHwnd(), &onScreen);
    EXPECT_EQ(onScreen.left, 20);
    EXPECT_EQ(onScreen.top, 40);
    // Padding and text offset stay at the numbers in the file, 4 and 3, even on the doubled
    // screen.
    EXPECT_EQ(button->GetPadding(), 4);
    EXPECT_EQ(button->GetTextOffset(), 3);
    EXPECT_TRUE(button->IsDrawingEnabled());
    EXPECT_EQ(button->GetColor(CSkinButton::kTextNormal), RGB(255, 255, 255));
    // The skin text 800000 has blue first, hence 0x80 in the blue channel.
    EXPECT_EQ(button->GetColor(CSkinButton::kSurfaceNormal), RGB(0, 0, 0x80));
}

TEST_F(CSkinButtonTest, TextFlagsKeywordsBecomeDrawTextFlags) {
    struct Case {
        const wchar_t* keywords;
        UINT expected;
    };
    // DT_LEFT and DT_TOP are both 0, so these keywords add no bit. Left still has an effect: it
    // wins over Right when both are given. DT_NOPREFIX and DT_EXPANDTABS come on top of whatever
    // the keywords yield, provided that is not 0.
    const Case cases[] = {
        {L"HCenter VCenter SingleLine",
         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS},
        {L"Right Bottom MultiLine",
         DT_RIGHT | DT_BOTTOM | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS},
        {L"Left Bottom", DT_BOTTOM | DT_NOPREFIX | DT_EXPANDTABS},
        {L"Right Left VCenter", DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS},
        {L"Left Top", CSkinButton::kDefaultTextFlags}, // yields 0: the reset value stays
        {L"", CSkinButton::kDefaultTextFlags},
        {L"hcenter", CSkinButton::kDefaultTextFlags}, // case counts
    };
    // Each case gets its own section, B0, B1 and so on, so that one file serves them all.
    for (size_t i = 0; i < std::size(cases); ++i)
        layout.Set(L"B" + std::to_wstring(i), L"TextFlags", cases[i].keywords);
    layout.WriteTo(root, kLayout);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto button = Make(L"B" + std::to_wstring(i), L"x");
        EXPECT_EQ(button->GetTextFlags(), cases[i].expected) << cases[i].keywords;
    }
}

TEST_F(CSkinButtonTest, PicturesAndBackgroundsFollowTheStateKeys) {
    // PicNormal also supplies the states that have no key of their own, which is why the focused
    // state shows go.bmp. A state key overrides it, and the upper case STOP.BMP still finds
    // stop.bmp.
    layout.Set(L"Pic", L"PicNormal", L"go.bmp").Set(L"Pic", L"PicPressed", L"STOP.BMP");
    layout.Set(L"Pic", L"BackFocused", L"stop.bmp").Set(L"Pic", L"PicDisabled", L"missing.bmp");
    layout.WriteTo(root, kLayout);
    auto button = Make(L"Pic", L"");
    // The expectations compare bitmap pointers, so the button has to hold the very bitmap the
    // style hands out for that name.
    const SkinBitmapPtr go = style.GetBitmap(L"go.bmp");
    const SkinBitmapPtr stop = style.GetBitmap(L"stop.bmp");
    EXPECT_EQ(button->GetPicture(CSkinButton::kNormal), go);
    EXPECT_EQ(button->GetPicture(CSkinButton::kFocused), go);
    EXPECT_EQ(button->GetPicture(CSkinButton::kPressed), stop);
    // A missing bitmap removes the picture of its state.
    EXPECT_EQ(button->GetPicture(CSkinButton::kDisabled), nullptr);
    // A background key counts for its own state only: BackFocused leaves the normal state without
    // a background.
    EXPECT_EQ(button->GetBackground(CSkinButton::kFocused), stop);
    EXPECT_EQ(button->GetBackground(CSkinButton::kNormal), nullptr);
    // The result 1 reports the missing bitmap, yet the call is not without effect: the picture
    // held before is removed.
    EXPECT_EQ(button->SetPicture(L"missing.bmp", CSkinButton::kNormal), 1);
    EXPECT_EQ(button->GetPicture(CSkinButton::kNormal), nullptr);
    EXPECT_EQ(button->SetPicture(L"go.bmp", 0), 0); // state bits 0 remove them all
    EXPECT_EQ(button->GetPicture(CSkinButton::kPressed), nullptr);
    // Each refusal has its own code, 3 for position 4 and 2 for colour index 14. Position -1
    // returns 0, the same result as the successful call above.
    EXPECT_EQ(button->SetPicturePosition(4, false), 3);
    EXPECT_EQ(button->SetPicturePosition(-1, false), 0);
    EXPECT_EQ(button->SetColor(14, 0, false), 2);
}

// Draws the button in the four states side by side: normal, focused, pressed, disabled.
void DrawStates(CSkinButton& button, DibSurface& picture, int row, int width, int height) {
    const UINT states[] = {0, ODS_FOCUS, ODS_SELECTED, ODS_DISABLED};
    for (int i = 0; i < 4; ++i) {
        // Each state is drawn on a surface of its own, so nothing one state paints can run into
        // its neighbour.
        DibSurface cell(width, height, DibSurface::Format::Rgb565);
        // Magenta marks the pixels that the button leaves untouched.
        cell.Fill(RGB(255, 0, 255));
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemState = states[i];
        item.hwndItem = button.GetSafeHwnd();
        item.hDC = cell.Dc();
        item.rcItem = RECT{0, 0, width, height};
        button.DrawItem(&item);
        // The column step is the width passed in. A button 20 pixels wide fills x = 0 to 79 of its
        // row, and the rest of that row keeps the caller's fill.
        BitBlt(picture.Dc(), i * width, row * height, width, height, cell.Dc(), 0, 0, SRCCOPY);
    }
}

TEST_F(CSkinButtonTest, ButtonsDrawTheirFourStates) {
    constexpr int W = 64;
    constexpr int H = 24;
    const wchar_t* names[] = {L"Pictures", L"RightPic", L"Ellipsis", L"Short"};
    for (const wchar_t* name : names)
        layout.Set(name, L"x", 0).Set(name, L"y", 0).Set(name, L"cx", W).Set(name, L"cy", H);
    layout.Set(L"Pictures", L"PicNormal", L"go.bmp").Set(L"Pictures", L"PicPressed", L"stop.bmp");
    layout.Set(L"Pictures", L"padding", 2).Set(L"Pictures", L"TextOffset", 2);
    layout.Set(L"RightPic", L"PicNormal", L"go.bmp").Set(L"RightPic", L"PicPos", L"Right");
    layout.Set(L"RightPic", L"padding", 2).Set(L"RightPic", L"TextFlags", L"HCenter VCenter");
    layout.Set(L"Ellipsis", L"TextFlags", L"Left VCenter SingleLine");
    // The width replaces the 64 set in the loop above and matches the 20 passed to DrawStates, so
    // that "Menu" gets very little room.
    layout.Set(L"Short", L"TextFlags", L"HCenter VCenter SingleLine").Set(L"Short", L"cx", 20);
    layout.WriteTo(root, kLayout);

    // Four states of 64 pixels by four rows of 24 make a picture of 256 by 96.
    DibSurface picture(4 * W, 4 * H, DibSurface::Format::Rgb565);
    picture.Fill(RGB(255, 0, 255));
    auto pictures = Make(L"Pictures", L"Go");
    DrawStates(*pictures, picture, 0, W, H);
    auto right = Make(L"RightPic", L"Next");
    DrawStates(*right, picture, 1, W, H);
    auto ellipsis = Make(L"Ellipsis", L"A label far too long");
    // The mode must be set before the first drawing, as that is when the label is cut.
    ellipsis->ellipsisMode = true;
    DrawStates(*ellipsis, picture, 2, W, H);
    auto shortLabel = Make(L"Short", L"Menu");
    shortLabel->ellipsisMode = true;
    DrawStates(*shortLabel, picture, 3, 20, H);

    const CString& cut = ellipsis->GetLabel();
    // The full label has 20 characters, so a shorter result, dots included, proves that it was
    // cut.
    EXPECT_LT(cut.GetLength(), 20);
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    EXPECT_EQ(cut.substr(0, cut.size() - 3),
              std::wstring(L"A label far too long").substr(0, cut.size() - 3));
    EXPECT_EQ(shortLabel->GetLabel(), L"Menu"); // 4 characters are never shortened

    // The pictures keep their transparent frame out and show the state's picture.
    EXPECT_EQ(picture.Pixel(2 * W + 5, 12) & 0xF8FCF8, RGB(0xE0, 0, 0) & 0xF8FCF8);
    EXPECT_TRUE(test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / "SkinButtonStates.png")
            .string(),
        picture.Width(), picture.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(picture.Raw(x, y)); }));
}

TEST_F(CSkinButtonTest, MultiLineLabelsBreakAtTheSpacesThatMakeEachLineFit) {
    layout.Set(L"Wrap", L"x", 0).Set(L"Wrap", L"y", 0).Set(L"Wrap", L"cx", 70);
    layout.Set(L"Wrap", L"cy", 40).Set(L"Wrap", L"TextFlags", L"HCenter VCenter MultiLine");
    layout.WriteTo(root, kLayout);
    auto button = Make(L"Wrap", L"Route and map settings");
    DibSurface cell(70, 40, DibSurface::Format::Rgb565);
    // Control id 100 is the one Make uses, and item state 0 stands for the normal look.
    DRAWITEMSTRUCT item{
        ODT_BUTTON,         100, 0, ODA_DRAWENTIRE, 0, button->GetSafeHwnd(), cell.Dc(),
        RECT{0, 0, 70, 40}, 0};
    button->DrawItem(&item);
    const CString& label = button->GetLabel();
    // A label that stayed on one line would make the checks below meaningless, so the test ends
    // here in that case.
    ASSERT_NE(label.Find(L'\n'), -1) << "one line does not fit 70 pixels";
    // Only spaces became line feeds, and every line fits the text rectangle.
    CString joined = label;
    for (wchar_t& c : joined)
        if (c == L'\n')
            c = L' ';
    EXPECT_EQ(joined, L"Route and map settings");
    HDC dc = cell.Dc();
    // Widths depend on the selected font, so the button's own font is used for measuring, as in
    // its drawing.
    HGDIOBJ old = SelectObject(dc, button->GetFontObject()->font);
    size_t start = 0;
    // Walks the label line by line. The last line ends at size(), which sets start to size() + 1
    // and ends the loop; with "<=" a line feed at the very end would still be measured as an empty
    // line.
    while (start <= label.size()) {
        size_t end = label.find(L'\n', start);
        if (end == std::wstring::npos)
            end = label.size();
        SIZE extent{};
        GetTextExtentPoint32W(dc, label.c_str() + start, static_cast<int>(end - start), &extent);
        EXPECT_LE(extent.cx, 70) << std::string(label.begin() + start, label.begin() + end);
        start = end + 1;
    }
    // The earlier font goes back into the DC, so that the button's font is not left selected when
    // the button is destroyed.
    SelectObject(dc, old);
}

TEST_F(CSkinButtonTest, TranslucentStyleIsNotDrawn) {
    TestSkin skin(kSkins, L"Glass");
    skin.Style().Set(L"BUTTONSTANDARD", L"SurfaceNormal", L"0000FF"); // no Alpha: 0.2
    skin.Write(root);
    CSkinStyle glass;
    glass.Load(kSkins, L"Glass");
    CSkinButton::SetSkinStyle(&glass);
    // The file holds no keys at all, so the skin alone decides how this button behaves.
    layout.WriteTo(root, kLayout);
    auto button = Make(L"Glass", L"Hidden");
    EXPECT_TRUE(button->IsTranslucent());
    // 0.2 x 255 = 51.
    EXPECT_EQ(button->GetAlpha(), 51);
    EXPECT_FALSE(button->IsDrawingEnabled());
    DibSurface cell(20, 10, DibSurface::Format::Rgb32);
    cell.Fill(RGB(1, 2, 3));
    DRAWITEMSTRUCT item{
        ODT_BUTTON,         100, 0, ODA_DRAWENTIRE, 0, button->GetSafeHwnd(), cell.Dc(),
        RECT{0, 0, 20, 10}, 0};
    button->DrawItem(&item);
    // The surface has 32 bits, so the fill colour can be compared exactly, without a 565 mask.
    EXPECT_EQ(cell.Pixel(10, 5), RGB(1, 2, 3));
}

TEST_F(CSkinButtonTest, CheckBoxesTakeChecksAndPushButtonsIgnoreThem) {
    layout.WriteTo(root, kLayout);
    auto box = Make(L"Box", L"On", BS_AUTOCHECKBOX);
    auto push = Make(L"Push", L"Go");
    EXPECT_TRUE(box->IsCheckBox());
    EXPECT_FALSE(push->IsCheckBox());
    // The window's type bits say owner-drawn even for a check box, so the control must remember
    // its kind elsewhere; these bits cannot tell the two buttons apart.
    EXPECT_EQ(box->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    struct Case {
        WPARAM value;
        bool checked;
    };
    // The order matters: 3 follows a checked box, so the false after it shows that an unknown
    // value clears the check instead of being ignored. The value 2, the system's indeterminate
    // state, reads back as a plain 1.
    for (const Case& c : {Case{2, true}, Case{0, false}, Case{1, true}, Case{3, false},
                          Case{static_cast<WPARAM>(-1), false}}) {
        box->SendMessage(BM_SETCHECK, c.value);
        EXPECT_EQ(box->SendMessage(BM_GETCHECK), c.checked ? 1 : 0) << c.value;
        push->SendMessage(BM_SETCHECK, c.value);
        EXPECT_EQ(push->SendMessage(BM_GETCHECK), 0) << c.value;
    }
    // Becoming the default button must not replace the owner-draw type, or the system would draw
    // the button itself. The default state is reported through IsDefaultButton and the dialog code
    // instead.
    push->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
    EXPECT_TRUE(push->IsDefaultButton());
    EXPECT_EQ(push->SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(push->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(CSkinButtonTest, SpaceReachesTheParentAndTapsClick) {
    layout.Set(L"Go", L"x", 10).Set(L"Go", L"y", 10).Set(L"Go", L"cx", 50).Set(L"Go", L"cy", 20);
    layout.WriteTo(root, kLayout);
    test_support::RecordingShell shell;
    auto button = Make(L"Go", L"Go");
    button->SetFocus();
    // Messages from creation and focus are dropped, so that only the key strokes are counted.
    parent.messages.clear();
    button->SendMessage(WM_KEYDOWN, VK_SPACE);
    button->SendMessage(WM_KEYUP, VK_SPACE);
    const auto chars = parent.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(L' '));
    // A standard button would turn the space key into a click; here there is neither a command nor
    // a timer restart.
    EXPECT_TRUE(parent.Of(WM_COMMAND).empty());
    EXPECT_EQ(shell.demoTimerRestarts, 0);

    // A double tap counts as a tap.
    MSG tap{button->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(5, 5), 0, {0, 0}};
    // The walk offers the message to each window from the button up to the parent. False means
    // that nobody consumed it, but the button has rewritten it in place, so the changed message is
    // what gets sent next.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(parent.GetSafeHwnd(), &tap));
    EXPECT_EQ(tap.message, static_cast<UINT>(WM_LBUTTONDOWN));
    button->SendMessage(tap.message, tap.wParam, tap.lParam);
    EXPECT_NE(button->GetState() & BST_PUSHED, 0u);
    // The release at (5, 5) lies inside the 50 by 20 button, which completes the click.
    button->SendMessage(WM_LBUTTONUP, 0, MAKELONG(5, 5));
    const auto commands = parent.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
    EXPECT_EQ(shell.demoTimerRestarts, 1);
    EXPECT_EQ(CWnd::GetFocus(), button.get());
}

TEST_F(CSkinButtonTest, PaintingTheWindowReachesDrawItemThroughTheParent) {
    layout.Set(L"Go", L"x", 10).Set(L"Go", L"y", 10).Set(L"Go", L"cx", 50).Set(L"Go", L"cy", 20);
    layout.WriteTo(root, kLayout);
    auto button = Make(L"Go", L"");
    // Invalidate marks the button and UpdateWindow paints it at once. As it is owner-drawn, the
    // paint asks the parent, which passes the request back to the button's DrawItem.
    button->Invalidate(false);
    button->UpdateWindow();
    HDC screen = GetDC(nullptr);
    // The button covers x 10 to 59 and y 10 to 29, so this point is near its middle. The empty
    // label keeps text away from it.
    EXPECT_EQ(GetPixel(screen, 30, 20), RGB(0, 0, 0x80));       // the normal surface
    EXPECT_EQ(GetPixel(screen, 10, 10), RGB(0xF8, 0xFC, 0xF8)); // the white border (RGB565)
    ReleaseDC(nullptr, screen);
}

} // namespace
