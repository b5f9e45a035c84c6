#include "ui/controls/CKeyGridWnd.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tests/support/ui/controls/ControlHost.h"
#include "tests/support/ui/controls/KeyboardSkin.h"
#include "tests/support/ui/controls/TestSkin.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using test_support::DibSurface;
using test_support::TestSkin;

// A grid that records the keys it is told of; row 0 has three keys, row 1 two.
class RecordingGrid : public CKeyGridWnd {
public:
    explicit RecordingGrid(CWnd& parent) {
        keyCells_ = {{L"a", L"b", L"c"}, {L"d", L"e"}};
        CWnd::Create(AfxRegisterWndClass(0), L"Grid", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1},
                     &parent, 7);
    }
    std::vector<std::pair<int, int>> reported;

protected:
    void OnKeyPressed(int column, int row) override { reported.emplace_back(column, row); }
};

// Keys of 20 x 10 pixels: 3 columns, 2 rows.
constexpr int kKeyWidth = 20;
constexpr int kKeyHeight = 10;

class CKeyGridWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetFakeTickCount(kStart);
        skin.Skin().AddBitmap(L"grid.bmp", Picture(0x204080), false);
        skin.Skin().AddBitmap(L"gridpressed.bmp", Picture(0xF0A000), false);
        skin.Write(root, 10, 10);
        grid.SetKeyBitmaps(L"grid.bmp", L"gridpressed.bmp", 3, 2);
        grid.SetPosition(4, 8, true);
        Pump();
    }
    void TearDown() override {
        platform::UseRealTickCount();
        platform::SetScreenSize(240, 320);
        CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    }

    // 60 x 20 pixels, each pixel a colour of its own around the base.
    static test_support::BmpImage Picture(std::uint32_t base) {
        test_support::BmpImage image;
        image.width = 3 * kKeyWidth;
        image.height = 2 * kKeyHeight;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels.push_back(base ^ static_cast<std::uint32_t>(x * 4 | (y * 8) << 8));
        return image;
    }

    // Dispatches what is queued, except painting: the tests look at the update area.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_PAINT + 1, 0xFFFFFFFFu, PM_REMOVE))
            DispatchMessageW(&message);
    }
    void Stylus(UINT message, int x, int y) {
        const auto lParam = static_cast<LPARAM>(static_cast<WORD>(x) | static_cast<WORD>(y) << 16);
        PostMessageW(grid.GetSafeHwnd(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, lParam);
        Pump();
    }
    void Wait(DWORD ms) {
        now += ms;
        platform::SetFakeTickCount(now);
        Pump();
    }
    std::optional<RECT> UpdateArea() const {
        RECT rect{};
        if (!GetUpdateRect(grid.GetSafeHwnd(), &rect, FALSE))
            return std::nullopt;
        return rect;
    }

    static constexpr DWORD kStart = 5000;
    DWORD now = kStart;
    TempDeviceRoot root;
    test_support::KeyboardSkin skin;
    test_support::RecordingParent parent;
    test_support::RecordingShell shell;
    RecordingGrid grid{parent};
};

TEST_F(CKeyGridWndTest, PositionMovesAndSizesTheWindowToTheBitmap) {
    RECT rect{};
    GetWindowRect(grid.GetSafeHwnd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 60);
    EXPECT_EQ(rect.bottom - rect.top, 20);
    EXPECT_EQ(grid.GetKeyWidth(), kKeyWidth);
    EXPECT_EQ(grid.GetKeyHeight(), kKeyHeight);
}

TEST_F(CKeyGridWndTest, ATapReportsTheKeyUnderItAndMissesReportNothing) {
    struct Case {
        int x;
        int y;
        std::optional<std::pair<int, int>> key;
    };
    const Case cases[] = {
        {5, 5, std::pair{0, 0}},   {59, 9, std::pair{2, 0}},
        {39, 19, std::pair{1, 1}}, {45, 15, std::nullopt}, // right of the last key of row 1
        {10, 25, std::nullopt},                            // below the last row
        {-25, 5, std::nullopt},                            // a negative column
        {5, -15, std::nullopt},                            // a negative row
    };
    for (const Case& c : cases) {
        grid.reported.clear();
        ValidateRect(grid.GetSafeHwnd(), nullptr);
        Stylus(WM_LBUTTONDOWN, c.x, c.y);
        if (c.key) {
            EXPECT_EQ(grid.GetPressedColumn(), c.key->first) << c.x << "," << c.y;
            EXPECT_EQ(grid.GetPressedRow(), c.key->second);
            // Only the pressed cell is repainted.
            const auto area = UpdateArea();
            ASSERT_TRUE(area);
            EXPECT_EQ(area->left, c.key->first * kKeyWidth);
            EXPECT_EQ(area->bottom, (c.key->second + 1) * kKeyHeight);
        } else {
            EXPECT_EQ(grid.GetPressedColumn(), -1) << c.x << "," << c.y;
            EXPECT_FALSE(UpdateArea());
        }
        Stylus(WM_LBUTTONUP, c.x, c.y);
        const std::vector<std::pair<int, int>> expected =
            c.key ? std::vector{*c.key} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(grid.reported, expected) << c.x << "," << c.y;
        EXPECT_EQ(grid.GetPressedColumn(), -1);
        if (!c.key) { // a miss repaints the whole window
            const auto area = UpdateArea();
            ASSERT_TRUE(area);
            EXPECT_EQ(area->right - area->left, 60);
            EXPECT_EQ(area->bottom - area->top, 20);
        }
    }
    // Every release tells the shell that the driver is active.
    EXPECT_EQ(shell.demoTimerRestarts, static_cast<int>(std::size(cases)));
}

TEST_F(CKeyGridWndTest, MovingWithinTheKeyKeepsItAndMovingOffCancelsIt) {
    Stylus(WM_LBUTTONDOWN, 22, 2);
    Stylus(WM_MOUSEMOVE, 38, 8);
    Stylus(WM_MOUSEMOVE, 30, 5);
    Stylus(WM_LBUTTONUP, 30, 5);
    EXPECT_EQ(grid.reported, (std::vector<std::pair<int, int>>{{1, 0}}));

    grid.reported.clear();
    Stylus(WM_LBUTTONDOWN, 22, 2);
    Stylus(WM_MOUSEMOVE, 41, 2); // onto the next key
    EXPECT_EQ(grid.GetPressedColumn(), -1);
    Stylus(WM_MOUSEMOVE, 22, 2); // and back: the press stays cancelled
    Stylus(WM_LBUTTONUP, 22, 2);
    EXPECT_TRUE(grid.reported.empty());
}

TEST_F(CKeyGridWndTest, AKeyHeldForThePressTimeIsDroppedEvenWhenLiftedOnIt) {
    Stylus(WM_LBUTTONDOWN, 5, 5);
    Wait(CKeyGridWnd::kPressTimeout - 1);
    EXPECT_EQ(grid.GetPressedColumn(), 0);
    Stylus(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(grid.reported, (std::vector<std::pair<int, int>>{{0, 0}}));

    grid.reported.clear();
    ValidateRect(grid.GetSafeHwnd(), nullptr);
    Stylus(WM_LBUTTONDOWN, 5, 5);
    Wait(CKeyGridWnd::kPressTimeout);
    EXPECT_EQ(grid.GetPressedColumn(), -1);
    EXPECT_TRUE(UpdateArea()); // the whole window is repainted
    Stylus(WM_LBUTTONUP, 5, 5);
    Wait(10 * CKeyGridWnd::kPressTimeout); // the timer is gone
    EXPECT_TRUE(grid.reported.empty());
}

TEST_F(CKeyGridWndTest, WithoutABitmapOrWithAnEmptyGridNothingIsHit) {
    struct Case {
        const wchar_t* normal;
        int columns;
        int rows;
    };
    const Case cases[] = {
        {L"missing.bmp", 3, 2}, {L"grid.bmp", 0, 2}, {L"grid.bmp", 3, 0}, {L"grid.bmp", -1, 2}};
    for (const Case& c : cases) {
        grid.SetKeyBitmaps(c.normal, L"gridpressed.bmp", c.columns, c.rows);
        Stylus(WM_LBUTTONDOWN, 5, 5);
        Stylus(WM_MOUSEMOVE, 6, 6);
        EXPECT_EQ(grid.GetPressedColumn(), -1) << c.normal << " " << c.columns << "x" << c.rows;
        Stylus(WM_LBUTTONUP, 5, 5);
        EXPECT_TRUE(grid.reported.empty());
    }
    // A missing bitmap draws nothing.
    grid.SetKeyBitmaps(L"missing.bmp", L"missing.bmp", 3, 2);
    DibSurface surface(60, 20, DibSurface::Format::Rgb565);
    surface.Fill(RGB(1, 2, 3));
    grid.Paint(surface.Dc());
    EXPECT_EQ(surface.Pixel(30, 10), surface.Pixel(0, 0));
}

// The bitmap drawn by itself, as the reference for the grid's painting.
void DrawBitmap(const SkinBitmap& bitmap, DibSurface& surface) {
    HDC memory = CreateCompatibleDC(surface.Dc());
    HGDIOBJ old = SelectObject(memory, bitmap.bitmap);
    BitBlt(surface.Dc(), 0, 0, bitmap.width, bitmap.height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

TEST_F(CKeyGridWndTest, ScaleOneCopiesThePixelsAndOtherScalesStretch) {
    const SkinBitmapPtr normal = skin.Style().GetBitmap(L"grid.bmp");
    const SkinBitmapPtr pressed = skin.Style().GetBitmap(L"gridpressed.bmp");
    DibSurface normalPixels(60, 20, DibSurface::Format::Rgb565);
    DrawBitmap(*normal, normalPixels);
    DibSurface pressedPixels(60, 20, DibSurface::Format::Rgb565);
    DrawBitmap(*pressed, pressedPixels);

    Stylus(WM_LBUTTONDOWN, 25, 15); // key (1, 1) shows pressed
    DibSurface drawn(60, 20, DibSurface::Format::Rgb565);
    grid.Paint(drawn.Dc());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inKey = x >= 20 && x < 40 && y >= 10;
            ASSERT_EQ(drawn.Raw(x, y), (inKey ? pressedPixels : normalPixels).Raw(x, y))
                << x << "," << y;
        }

    // Twice the design size: each source pixel becomes a 2 x 2 block.
    platform::SetScreenSize(480, 640);
    CLayoutResolution::Instance().Init(L"resolutionlt.ini");
    drawn.Fill(RGB(0, 0, 0));
    grid.Paint(drawn.Dc());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inKey = x >= 20 && x < 40 && y >= 10;
            ASSERT_EQ(drawn.Raw(x, y), (inKey ? pressedPixels : normalPixels).Raw(x / 2, y / 2))
                << x << "," << y;
        }
    Stylus(WM_LBUTTONUP, 25, 15);
}

} // namespace
