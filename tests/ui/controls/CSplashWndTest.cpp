/*
 * Shows the splash window on a simulated screen and reads the pixels back, once with a bitmap to
 * stretch and once with a missing file. The tests go through ShowSplashScreen, GetSplashScreen and
 * DestroySplashScreen, which share one current splash window, so each test has to end with none
 * left. Pixels are read from the screen's device context, both singly and in a grid compared with
 * a golden image.
 */
#include "ui/controls/CSplashWnd.h"

#include "platform/mfc/CRect.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/BmpWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kSplash = L"\\Storage Card\\Ruvato\\splash.bmp";

// A 240 x 320 picture in four quadrants, with a one-pixel yellow line at its right and
// bottom edges.
test_support::BmpImage SplashPicture() {
    test_support::BmpImage image;
    image.width = 240;
    image.height = 320;
    image.pixels.resize(240 * 320);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            const std::uint32_t quadrant[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
            // The lower half adds 2 and the right half adds 1 to the index: (200, 10) takes entry
            // 1, green, and (10, 200) takes entry 2, blue.
            std::uint32_t colour = quadrant[(y >= 160 ? 2 : 0) + (x >= 120 ? 1 : 0)];
            if (x == 239 || y == 319)
                colour = 0xFFFF00;
            image.pixels[static_cast<size_t>(y * 240 + x)] = colour;
        }
    return image;
}

// A visible top-level window of the class, standing for the shell's.
HWND ShellWindow(const wchar_t* className) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    // Created visible, so that finding it invisible later can only mean that showing the splash
    // screen hid it.
    return CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

::testing::AssertionResult ScreenMatches(const char* golden, int width, int height, int step) {
    HDC screen = GetDC(nullptr);
    auto result = test_support::MatchesGolden(
        (test_support::SourceTreePath("tests/ui/controls/golden") / golden).string(), width, height,
        [&](int x, int y) {
            // Only every step-th pixel is read in both directions: 60 x 80 samples with a step of
            // 8 span the whole 480 x 640 screen.
            const COLORREF c = GetPixel(screen, x * step, y * step);
            // Packs the colour into 16 bits, five for red, six for green and five for blue. A
            // screen white of (0xF8, 0xFC, 0xF8) becomes 0xFFFF.
            return static_cast<std::uint16_t>((GetRValue(c) >> 3) << 11 | (GetGValue(c) >> 2) << 5 |
                                              (GetBValue(c) >> 3));
        });
    ReleaseDC(nullptr, screen);
    return result;
}

class CSplashWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Twice the picture's 240 x 320, so each picture pixel should cover a 2 x 2 block of the
        // screen.
        platform::SetScreenSize(480, 640);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }
    void TearDown() override {
        // A failed assertion leaves a test early with its splash window still up; this closes it
        // before the screen size changes. With no window it just returns false.
        DestroySplashScreen();
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    TempDeviceRoot root;
};

TEST_F(CSplashWndTest, ASmallBitmapIsStretchedOverTheWholeScreen) {
    root.WriteHostFile(kSplash, test_support::WriteBmpFile(SplashPicture()));
    HWND taskBar = ShellWindow(L"HHTaskBar");
    HWND inputPanel = ShellWindow(L"SipWndClass");
    ASSERT_TRUE(ShowSplashScreen(kSplash, RGB(0, 0, 0)));
    EXPECT_FALSE(IsWindowVisible(taskBar));
    EXPECT_FALSE(IsWindowVisible(inputPanel));
    CSplashWnd* shown = GetSplashScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->HasBitmap());
    RECT rect{};
    GetWindowRect(shown->GetSafeHwnd(), &rect);
    EXPECT_EQ(CRect(rect), CRect(0, 0, 480, 640));

    // A second one changes nothing.
    EXPECT_FALSE(ShowSplashScreen(L"\\missing.bmp", RGB(0, 0, 0)));
    EXPECT_EQ(GetSplashScreen(), shown);

    // The screen keeps 5, 6 and 5 bits per colour, so a full 255 reads back as 0xF8 in red and
    // blue and 0xFC in green.
    EXPECT_EQ(ScreenPixel(10, 10), RGB(0xF8, 0, 0));
    EXPECT_EQ(ScreenPixel(470, 10), RGB(0, 0xFC, 0));
    EXPECT_EQ(ScreenPixel(10, 630), RGB(0, 0, 0xF8));
    // The doubled yellow lines take columns 478 and 479 and rows 638 and 639, so this point is
    // still inside the white quadrant.
    EXPECT_EQ(ScreenPixel(476, 630), RGB(0xF8, 0xFC, 0xF8));
    EXPECT_EQ(ScreenPixel(479, 300), RGB(0xF8, 0xFC, 0)); // the picture's last column, doubled
    EXPECT_EQ(ScreenPixel(478, 300), RGB(0xF8, 0xFC, 0));
    EXPECT_EQ(ScreenPixel(477, 300), RGB(0, 0xFC, 0));
    EXPECT_EQ(ScreenPixel(200, 639), RGB(0xF8, 0xFC, 0));
    EXPECT_TRUE(ScreenMatches("SplashStretched.png", 60, 80, 8));

    EXPECT_TRUE(DestroySplashScreen());
    EXPECT_EQ(GetSplashScreen(), nullptr);
    EXPECT_FALSE(DestroySplashScreen());
    DestroyWindow(taskBar);
    DestroyWindow(inputPanel);
}

TEST_F(CSplashWndTest, AMissingBitmapShowsItsPathInWhiteOnDarkBlue) {
    ASSERT_TRUE(ShowSplashScreen(L"\\Storage Card\\none.bmp", RGB(0, 0, 0)));
    EXPECT_FALSE(GetSplashScreen()->HasBitmap());
    // A point far from the text at the top left, so it shows the plain background.
    EXPECT_EQ(ScreenPixel(400, 600), RGB(0, 0, 0xA0));
    // Counts text pixels in the top left 160 x 40 area. The loose limit of 100 only proves that
    // something was written; the golden image checks its shape.
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            white += ScreenPixel(x, y) == RGB(0xF8, 0xFC, 0xF8) ? 1 : 0;
    EXPECT_GT(white, 100);
    EXPECT_TRUE(ScreenMatches("SplashFailed.png", 160, 40, 1));
}

} // namespace
