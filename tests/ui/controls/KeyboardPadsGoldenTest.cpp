// The keyboards drawn headless as a popup shows them, on a portrait and a landscape
// screen: the ABC letters pad with a key held down and the T9 letters pad with a letter
// pending in its state button. After an intended drawing change:
//     RUVATO_UPDATE_GOLDEN=1 build/tests/tests_ui_controls --gtest_filter='KeyboardPads*'

#include "platform/kernel/Kernel.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/KeyboardSkin.h"
#include "ui/controls/CAbcKeyboardWnd.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CT9KeyboardWnd.h"

#include <gtest/gtest.h>

namespace {

using test_support::DibSurface;

// Packs a point as mouse messages carry it, x in the low word and y in the high word: At(42, 2) is
// 0x2002A.
LPARAM At(int x, int y) {
    return static_cast<LPARAM>(x | y << 16);
}

// Handles the queued messages of all the thread's windows and returns once the queue is empty.
// PM_REMOVE takes each message out, without which the loop would meet the same one again.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// The window's place in the parent (which sits at the screen's origin).
RECT Place(const CWnd& window) {
    RECT rect{};
    GetWindowRect(window.GetSafeHwnd(), &rect);
    return rect;
}

// The keyboard paints from its own origin, so it is drawn on a surface of its own size first and
// then copied to its place on the screen.
void DrawKeyboard(CKeyGridWnd& keyboard, DibSurface& screen) {
    const RECT place = Place(keyboard);
    DibSurface cell(place.right - place.left, place.bottom - place.top, DibSurface::Format::Rgb565);
    keyboard.Paint(cell.Dc());
    BitBlt(screen.Dc(), place.left, place.top, cell.Width(), cell.Height(), cell.Dc(), 0, 0,
           SRCCOPY);
}

void DrawStateButton(CT9StateButton& button, DibSurface& screen) {
    const RECT place = Place(button);
    DibSurface cell(place.right - place.left, place.bottom - place.top, DibSurface::Format::Rgb565);
    // The button is owner-drawn: this is the structure its parent would receive with WM_DRAWITEM,
    // filled in by hand because no real paint takes place.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = ODA_DRAWENTIRE;
    // The disabled state makes the button use the SurfaceDisabled, BorderDisabled and TextDisabled
    // colours that SetUp puts into the skin.
    item.itemState = ODS_DISABLED;
    item.hwndItem = button.GetSafeHwnd();
    item.hDC = cell.Dc();
    item.rcItem = RECT{0, 0, cell.Width(), cell.Height()};
    button.DrawItem(&item);
    BitBlt(screen.Dc(), place.left, place.top, cell.Width(), cell.Height(), cell.Dc(), 0, 0,
           SRCCOPY);
}

// Draws both keyboards and the state button on one screen-sized surface and compares it with a
// golden picture. A test adds its layout entries to the skin and then calls Draw, which does
// everything else.
class KeyboardPadsGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock stands still at 1000, so no time passes between the taps and the result does
        // not depend on the speed of the machine.
        platform::SetFakeTickCount(1000);
        skin.Skin()
            .Style()
            .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
            .Set(L"BUTTONSTANDARD", L"DrawBorder", 1)
            .Set(L"BUTTONSTANDARD", L"SurfaceDisabled", L"302010")
            .Set(L"BUTTONSTANDARD", L"BorderDisabled", L"A0A0A0")
            .Set(L"BUTTONSTANDARD", L"TextDisabled", L"00E0FF")
            .Set(L"FONT", L"Normal_SIZE", 12);
    }
    // Clock, screen size and layout resolution are shared by the whole process. The landscape test
    // would otherwise leave its 320 x 240 screen to the tests after it.
    void TearDown() override {
        platform::UseRealTickCount();
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // Both keyboards in the popup's calling order, at their places; the ABC key at
    // (column, row) held down, key two of the T9 pad tapped twice.
    void Draw(int width, int height, int orientation, POINT abcAt, POINT t9At, POINT held,
              int keyWidth, int keyHeight, const char* golden) {
        // Writes the skin with all the entries the test has added so far. Entries set after this
        // point would be too late for LoadLayout.
        skin.Write(root, keyWidth, keyHeight);
        platform::SetScreenSize(width, height);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
        // Declared before the keyboards, so that it is destroyed after its child windows.
        test_support::RecordingParent parent;
        CAbcKeyboardWnd abc;
        abc.LoadLayout();
        ASSERT_TRUE(abc.Create(&parent, 10));
        abc.SelectPad(orientation, CAbcKeyboardWnd::kLetters, false);
        abc.SetTargetWindow(parent.GetSafeHwnd());
        abc.SetPosition(abcAt.x, abcAt.y, true);
        CT9KeyboardWnd t9;
        t9.LoadLayout();
        ASSERT_TRUE(t9.Create(&parent, 20));
        t9.SelectPad(orientation, CT9KeyboardWnd::kLetters, false);
        t9.SetTargetWindow(parent.GetSafeHwnd());
        t9.SetPosition(t9At.x, t9At.y, true);
        for (int tap = 0; tap < 2; ++tap) {
            // Two pixels inside the second key of the top row: with keys 40 wide the point is (42,
            // 2). The second tap moves on to the key's next letter, which stays pending in the
            // state button.
            t9.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(keyWidth + 2, 2));
            t9.SendMessage(WM_LBUTTONUP, 0, At(keyWidth + 2, 2));
        }
        // For the held key (2, 1) and keys of 40 x 30 this is the point (82, 32). No button-up
        // follows until the picture is drawn, so the key is shown pressed.
        const LPARAM key = At(held.x * keyWidth + 2, held.y * keyHeight + 2);
        abc.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, key);
        // Messages that the taps have posted must be handled before the drawing, or the picture
        // could show an earlier state.
        Pump();

        DibSurface screen(width, height, DibSurface::Format::Rgb565);
        screen.Fill(RGB(0, 0, 0));
        DrawKeyboard(abc, screen);
        DrawKeyboard(t9, screen);
        // DrawStateButton would paint a hidden button just as well, so its visibility has to be
        // checked separately.
        ASSERT_TRUE(t9.GetStateButton().IsWindowVisible());
        DrawStateButton(t9.GetStateButton(), screen);
        // The pointer leaves the pad before the button goes up, so that the release does not fall
        // on a key.
        abc.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-100, -100));
        abc.SendMessage(WM_LBUTTONUP, 0, At(-100, -100));

        EXPECT_TRUE(test_support::MatchesGolden(
            (test_support::SourceTreePath("tests/ui/controls/golden") / golden).string(), width,
            height, [&](int x, int y) { return static_cast<std::uint16_t>(screen.Raw(x, y)); }));
    }

    TempDeviceRoot root;
    test_support::KeyboardSkin skin;
};

TEST_F(KeyboardPadsGoldenTest, PortraitPads) {
    // The state button lies at y 270 to 300, below the T9 pad, which ends at 165 + 90 = 255. The
    // parts are copied over one another without blending, so they must not overlap.
    skin.Layout()
        .Set(L"T9State", L"left", 10)
        .Set(L"T9State", L"top", 270)
        .Set(L"T9State", L"right", 230)
        .Set(L"T9State", L"bottom", 300);
    // Letters 6 x 5 keys of 40 x 30: 240 x 150; T9 4 x 3: 160 x 90.
    Draw(240, 320, CAbcKeyboardWnd::kVertical, {0, 0}, {40, 165}, {2, 1}, 40, 30,
         "KeyboardPadsPortrait.png");
}

TEST_F(KeyboardPadsGoldenTest, LandscapePads) {
    // The landscape layout folder gets its own resolution of 320 x 240, the same as the screen
    // that Draw sets. It has to exist before Draw initialises the layout resolution.
    IniTextWriter resolution;
    resolution.Set(L"resolution", L"x", 320).Set(L"resolution", L"y", 240);
    resolution.WriteTo(root, L"\\Storage Card\\Ruvato\\LayoutLandscape\\resolutionlt.ini");
    // The held key (8, 2) is the last one of this 9 x 3 pad. The state button starts at x 150, to
    // the right of the T9 pad, which ends at 8 + 128 = 136.
    skin.Layout()
        .Set(L"Dimension", L"ColumnsHorizontalLetter", 9)
        .Set(L"Dimension", L"RowsHorizontalLetter", 3)
        .Set(L"T9StateLandscape", L"left", 150)
        .Set(L"T9StateLandscape", L"top", 140)
        .Set(L"T9StateLandscape", L"right", 316)
        .Set(L"T9StateLandscape", L"bottom", 170);
    // Letters 9 x 3 keys of 32 x 28: 288 x 84; T9 4 x 3: 128 x 84.
    Draw(320, 240, CAbcKeyboardWnd::kHorizontal, {16, 4}, {8, 100}, {8, 2}, 32, 28,
         "KeyboardPadsLandscape.png");
}

} // namespace
