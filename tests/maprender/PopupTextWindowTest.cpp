#include "maprender/PopupTextWindow.h"

#include "maprender/MapWindow.h"
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Orange as the overlays give it (0x00BBGGRR).
constexpr COLORREF kOrange = 0x0099FF;

// A 240 x 320 map window at (0, 0) owning a popup in the overlays' face and size; the
// clock stands still unless a test moves it.
class PopupTextWindowTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenSize(240, 320);
        platform::SetFakeTickCount(100000);
        const RECT rect{0, 0, 240, 320};
        ASSERT_TRUE(owner.Create(nullptr, &rect, WS_POPUP | WS_VISIBLE, 0));
        popup.Create(owner.GetHwnd(), L"MS Sans Serif", 10);
        ASSERT_NE(popup.GetHwnd(), nullptr);
        Pump();
    }
    void TearDown() override {
        Pump();
        platform::UseRealTickCount();
    }
    RECT Frame() {
        RECT rect{};
        GetWindowRect(popup.GetHwnd(), &rect);
        return rect;
    }
    // The size DrawTextW gives the text in the popup's font within the size limit.
    SIZE Measured(LPCWSTR text, UINT format) {
        LOGFONTW logFont{};
        logFont.lfHeight = -(96 * 10) / 72;
        std::wcsncpy(logFont.lfFaceName, L"MS Sans Serif", LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectW(&logFont);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        RECT rect = popup.GetSizeLimit();
        DrawTextW(dc, text, -1, &rect, format | PopupTextWindow::kMeasureFlags);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    bool Visible() { return IsWindowVisible(popup.GetHwnd()) != FALSE; }

    MapWindow owner;
    PopupTextWindow popup{nullptr, kOrange};
};

TEST_F(PopupTextWindowTest, SizeLimitIsTheOwnerWithoutItsRightFifthAndLowerHalf) {
    const RECT limit = popup.GetSizeLimit();
    EXPECT_EQ(limit.left, 0);
    EXPECT_EQ(limit.top, 0);
    EXPECT_EQ(limit.right, 192);
    EXPECT_EQ(limit.bottom, 160);
    EXPECT_EQ(popup.displayTime, 1500u);
    EXPECT_EQ(popup.Create(owner.GetHwnd(), nullptr, 0), popup.GetHwnd()); // exists already
    EXPECT_EQ(GetWindowLongW(popup.GetHwnd(), GWL_STYLE) & ~WS_VISIBLE,
              static_cast<LONG_PTR>(WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER));
    EXPECT_EQ(GetWindowLongW(popup.GetHwnd(), GWL_EXSTYLE), WS_EX_TOPMOST);
}

TEST_F(PopupTextWindowTest, PopupSizesItselfToItsTextAndWrapsLongTexts) {
    struct Case {
        const wchar_t* text;
        bool wraps;
    };
    const Case cases[] = {
        {L"Roadworks", false},
        {L"Roadworks between the bridge and the market square, expect long delays in both "
         L"directions until the end of the month",
         true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(popup.Show(POINT{10, 10}, c.text, DT_CENTER));
        const SIZE text = Measured(c.text, DT_CENTER);
        const RECT frame = Frame();
        EXPECT_EQ(frame.right - frame.left, text.cx + 6);
        EXPECT_EQ(frame.bottom - frame.top, text.cy + 4);
        EXPECT_LE(text.cx, 192);
        const SIZE oneLine = Measured(L"Roadworks", DT_CENTER);
        EXPECT_EQ(text.cy > oneLine.cy, c.wraps);
        WCHAR back[256] = {};
        GetWindowTextW(popup.GetHwnd(), back, 256);
        EXPECT_EQ(std::wstring(back), c.text);
    }
}

TEST_F(PopupTextWindowTest, PopupKeepsInsideTheOwnerAndGoesAboveNearTheBottom) {
    ASSERT_TRUE(popup.Show(POINT{20, 30}, L"Parking", DT_CENTER));
    RECT frame = Frame();
    EXPECT_EQ(frame.left, 20);
    EXPECT_EQ(frame.top, 30);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;

    // Near the right edge: moved left so that it ends 2 pixels inside the owner.
    ASSERT_TRUE(popup.Show(POINT{230, 30}, L"Parking", DT_CENTER));
    frame = Frame();
    EXPECT_EQ(frame.left, 240 - 2 - width);
    // Near the bottom: above the point.
    ASSERT_TRUE(popup.Show(POINT{20, 310}, L"Parking", DT_CENTER));
    frame = Frame();
    EXPECT_EQ(frame.top, 310 - height);
    // A negative x centres the popup on |x|.
    ASSERT_TRUE(popup.Show(POINT{-100, 30}, L"Parking", DT_CENTER));
    EXPECT_EQ(Frame().left, 100 - width / 2);
}

TEST_F(PopupTextWindowTest, TimerHidesThePopupAndASecondShowRestartsIt) {
    ASSERT_TRUE(popup.Show(POINT{10, 10}, L"Jam", DT_CENTER));
    EXPECT_TRUE(Visible());
    platform::SetFakeTickCount(100000 + 1000);
    Pump();
    EXPECT_TRUE(Visible());
    ASSERT_TRUE(popup.Show(POINT{10, 10}, L"Queue", DT_CENTER));
    platform::SetFakeTickCount(100000 + 2000); // 1500 after the first, 1000 after the second
    Pump();
    EXPECT_TRUE(Visible());
    WCHAR text[16] = {};
    GetWindowTextW(popup.GetHwnd(), text, 16);
    EXPECT_EQ(std::wstring(text), L"Queue");
    platform::SetFakeTickCount(100000 + 2500);
    Pump();
    EXPECT_FALSE(Visible());
}

TEST_F(PopupTextWindowTest, TapHidesThePopupAtOnce) {
    ASSERT_TRUE(popup.Show(POINT{10, 10}, L"Jam", DT_CENTER));
    SendMessageW(popup.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_FALSE(Visible());
}

TEST_F(PopupTextWindowTest, PaintDrawsBlackTextOnTheBackgroundColour) {
    ASSERT_TRUE(popup.Show(POINT{10, 10}, L"WWWW", DT_LEFT));
    Pump();
    const RECT frame = Frame();
    HDC screen = GetDC(nullptr);
    int orange = 0;
    int black = 0;
    for (LONG y = frame.top; y < frame.bottom; ++y)
        for (LONG x = frame.left; x < frame.right; ++x) {
            const COLORREF pixel = GetPixel(screen, x, y);
            orange += pixel == RGB(248, 152, 0);
            black += pixel == RGB(0, 0, 0);
        }
    ReleaseDC(nullptr, screen);
    EXPECT_GT(orange, black);
    EXPECT_GT(black, 10);
}

TEST(PopupTextWindowFailureTest, ShowBeforeCreateOrWithoutTextShowsNothing) {
    PopupTextWindow popup(nullptr, kOrange);
    EXPECT_EQ(popup.GetHwnd(), nullptr);
    EXPECT_FALSE(popup.Show(POINT{1, 1}, L"Jam", DT_CENTER));
    popup.Hide(); // nothing to hide
    const RECT limit = popup.GetSizeLimit();
    EXPECT_EQ(limit.right, 100);
    ASSERT_NE(popup.Create(nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(popup.Show(POINT{1, 1}, nullptr, DT_CENTER));
    EXPECT_FALSE(popup.Show(POINT{1, 1}, L"", DT_CENTER));
    EXPECT_FALSE(IsWindowVisible(popup.GetHwnd()));
    popup.Destroy();
    EXPECT_EQ(popup.GetHwnd(), nullptr);
}

} // namespace
