/*
 * Posts mouse messages first and then runs a drag, which reads them from the thread's queue until
 * the button goes up, the capture is lost or a quit arrives. The expected result comes from a
 * second view, the twin, scrolled directly by the percentage that the drag should work out, so the
 * tests compare the two centres. What is left in the queue afterwards shows which messages the
 * stage took and which it passed on. The last test reads the window's pixels to check the shifted
 * pan preview.
 */
#include "maprender/MapDragStage.h"

#include "maprender/MapPanPreview.h"
#include "maprender/MapViewTransform.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Width = 100, Height = 300;
int g_overlayCalls = 0;
HWND g_thief = nullptr;
// Posted between two moves, so that the capture changes hands inside the running drag when the
// message is dispatched.
constexpr UINT StealCapture = WM_USER + 7;

void CountOverlay(HDC) {
    ++g_overlayCalls;
}

LRESULT CALLBACK StageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == StageOverlayRequest) {
        *reinterpret_cast<StageOverlay*>(wParam) = &CountOverlay;
        return 0;
    }
    if (message == StealCapture) {
        SetCapture(g_thief);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LPARAM At(int x, int y) {
    return MAKELONG(x, y);
}

class MapDragStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_overlayCalls = 0;
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = StageProc;
        wndClass.lpszClassName = L"DragStage";
        RegisterClassW(&wndClass);
        parent = CreateWindowExW(0, L"DragStage", L"", 0, 0, 0, Width, Height, nullptr, nullptr,
                                 nullptr, nullptr);
        map = CreateWindowExW(0, L"DragStage", L"", WS_CHILD | WS_VISIBLE, 0, 0, Width, Height,
                              parent, nullptr, nullptr, nullptr);
        g_thief = CreateWindowExW(0, L"DragStage", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(map, nullptr);
        // Both views need the same defaults and viewport size, or equal scrolls would not lead to
        // equal centres.
        for (MapViewTransform* v : {&view, &twin}) {
            v->InitDefaults();
            v->SetViewportSize(Width, Height);
        }
        image.Fill(RGB(0, 0, 255));
    }
    void TearDown() override {
        // A test may end with g_thief holding the capture, so it is given back before the windows
        // go.
        if (GetCapture() != nullptr)
            ReleaseCapture();
        Pending(); // leave no message of this test in the thread's queue
        DestroyWindow(g_thief);
        DestroyWindow(parent);
    }
    void Handle(MapDragStage& stage) {
        // The handler keeps this fixture's address and lends out its image's device context, so
        // the stage must end before the fixture does.
        stage.SetRequestHandler([this](StageRequest& request) {
            request.image = image.Dc();
            request.background = RGB(0, 255, 0);
        });
    }
    // Every message waiting in the thread's queue; a paint request validates its window.
    static std::vector<MSG> Pending() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // WM_PAINT is handed out again as long as its window has an invalid area, even with
            // PM_REMOVE, so the loop needs this to come to an end.
            if (m.message == WM_PAINT)
                ValidateRect(m.hwnd, nullptr);
            out.push_back(m);
        }
        return out;
    }
    static bool Has(const std::vector<MSG>& messages, HWND window, UINT message) {
        for (const MSG& m : messages)
            if (m.hwnd == window && m.message == message)
                return true;
        return false;
    }

    HWND parent = nullptr, map = nullptr;
    HCURSOR cursor = reinterpret_cast<HCURSOR>(0x1234);
    MapViewTransform view{GeoRect{-180000000, -90000000, 180000000, 90000000}};
    MapViewTransform twin{GeoRect{-180000000, -90000000, 180000000, 90000000}};
    test_support::DibSurface image{Width, Height, test_support::DibSurface::Format::Rgb565};
};

RUVATO_THREADED_SUITE(MapDragStageTest);

// The expected shares are whole percentages of the window, 100 pixels across and 300 down. In
// "right and down" the pen goes from (50, 100) to (75, 103): 25 * 100 / 100 = 25 across and 3 *
// 100 / 300 = 1 down. In "up", 60 pixels give 20. Dragging down or left counts as +1, up or right
// as -1.
TEST_F(MapDragStageTest, DragScrollsTheViewByTheShareOfTheWindow) {
    struct Case {
        const char* what;
        std::vector<POINT> moves; // from the pen-down point (50, 100)
        std::int32_t shareY, directionY, shareX, directionX;
    };
    const Case cases[] = {
        // 30 pixels down in a 300-pixel window: 10 percent, direction +1.
        {"down", {{50, 110}, {50, 130}}, 10, 1, 0, 0},
        {"up", {{50, 40}}, 20, -1, 0, 0},
        // 25 pixels right of 100: 25 percent across, direction -1.
        {"right and down", {{75, 103}}, 1, 1, 25, -1},
        {"left", {{40, 100}}, 0, 0, 10, 1},
        {"back where it started", {{60, 120}, {50, 100}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The case before may have scrolled both views, so they start afresh.
        view.InitDefaults();
        twin.InitDefaults();
        view.SetViewportSize(Width, Height);
        twin.SetViewportSize(Width, Height);
        for (const POINT& p : c.moves)
            PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y));
        PostMessageW(map, WM_LBUTTONUP, 0, At(c.moves.back().x, c.moves.back().y));
        MapDragStage stage(map, view, cursor, 1);
        Handle(stage);
        // With no cursor set beforehand, a null cursor after Run shows that the stage put back
        // what it found.
        SetCursor(nullptr);
        stage.Run(POINT{50, 100});
        if (c.shareY != 0)
            twin.ScrollAlongHeadingY(c.shareY, c.directionY);
        if (c.shareX != 0)
            twin.ScrollAlongHeadingX(c.shareX, c.directionX);
        EXPECT_EQ(view.GetCenter().x, twin.GetCenter().x) << c.what;
        EXPECT_EQ(view.GetCenter().y, twin.GetCenter().y) << c.what;
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
        EXPECT_EQ(GetCursor(), nullptr) << c.what << ": the cursor is restored";
        // Taking every message also leaves the queue empty for the next case.
        const std::vector<MSG> left = Pending();
        ASSERT_FALSE(left.empty()) << c.what;
        // The stage hands the button-up on to the window, and repaints it when it scrolled.
        EXPECT_EQ(left.front().message, static_cast<UINT>(WM_LBUTTONUP)) << c.what;
        EXPECT_EQ(left.front().lParam, At(c.moves.back().x, c.moves.back().y)) << c.what;
        EXPECT_EQ(Has(left, map, WM_PAINT), c.shareX != 0 || c.shareY != 0) << c.what;
    }
    EXPECT_GT(g_overlayCalls, 0);
}

TEST_F(MapDragStageTest, NothingHappensWhileAnotherWindowHasTheCapture) {
    // The capture is taken before Run, so the stage has to return without starting a drag, and the
    // posted move is still first in the queue.
    SetCapture(g_thief);
    PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, At(50, 150));
    MapDragStage stage(map, view, cursor, 1);
    Handle(stage);
    stage.Run(POINT{50, 100});
    EXPECT_EQ(GetCapture(), g_thief);
    EXPECT_EQ(view.GetCenter().y, twin.GetCenter().y);
    const std::vector<MSG> left = Pending();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front().message, static_cast<UINT>(WM_MOUSEMOVE)) << "the stage took none";
}

TEST_F(MapDragStageTest, LostCaptureEndsTheDrag) {
    PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, At(50, 130));
    PostMessageW(map, StealCapture, 0, 0);
    // Had this move counted as well, the share would be 90 * 100 / 300 = 30 percent and not 10.
    PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, At(50, 190));
    MapDragStage stage(map, view, cursor, 1);
    Handle(stage);
    stage.Run(POINT{50, 100});
    // The drag ended after the first move: 30 pixels, 10 percent.
    twin.ScrollAlongHeadingY(10, 1);
    EXPECT_EQ(view.GetCenter().y, twin.GetCenter().y);
    EXPECT_EQ(GetCapture(), g_thief) << "the other window keeps the capture";
    const std::vector<MSG> left = Pending();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front().message, static_cast<UINT>(WM_MOUSEMOVE)) << "the second move stays";
}

TEST_F(MapDragStageTest, QuitEndsTheDragAndIsPostedAgain) {
    PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, At(50, 70));
    // WM_QUIT is handed out after the posted messages, so the move is handled first: 30 pixels up,
    // 10 percent with direction -1. A nested loop that takes the quit has to post it again with
    // its exit code, or the outer loop would not learn of it.
    PostQuitMessage(3);
    MapDragStage stage(map, view, cursor, 0);
    Handle(stage);
    stage.Run(POINT{50, 100});
    twin.ScrollAlongHeadingY(10, -1);
    EXPECT_EQ(view.GetCenter().y, twin.GetCenter().y);
    EXPECT_EQ(GetCapture(), nullptr);
    bool quit = false;
    // A quit message has no window, so Has with the map's handle would not find it.
    for (const MSG& m : Pending())
        if (m.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(m.wParam, 3u);
        }
    EXPECT_TRUE(quit);
}

TEST_F(MapDragStageTest, PanPreviewShowsTheImageShifted) {
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x)
            SetPixel(image.Dc(), x, y, RGB(255, 0, 0));
    MapPanPreview preview(map, view);
    preview.SetRequestHandler([this](StageRequest& request) {
        request.image = image.Dc();
        request.background = RGB(0, 255, 0);
    });
    ASSERT_TRUE(preview.Start(POINT{5, -3}));
    preview.Stop();
    EXPECT_FALSE(preview.IsRunning());
    test_support::DibSurface shown(Width, Height, test_support::DibSurface::Format::Rgb565);
    HDC dc = GetDC(map);
    ASSERT_NE(dc, nullptr);
    BitBlt(shown.Dc(), 0, 0, Width, Height, dc, 0, 0, SRCCOPY);
    ReleaseDC(map, dc);
    // The reference colours are read back from 16-bit surfaces, since rounding there changes the
    // RGB values that were set. The window's corner (0, 0) is uncovered by the shift and so shows
    // the background.
    const COLORREF red = image.Pixel(10, 10), blue = image.Pixel(0, 0);
    const COLORREF green = shown.Pixel(0, 0);
    EXPECT_NE(green, blue);
    // The red square covers 10 to 13 both ways and moves by (5, -3), to 15..18 across and 7..10
    // down. Image column 0 lands on column 5, so columns 0 to 4 are uncovered, as are rows 297 to
    // 299 at the bottom.
    struct Case {
        int x, y;
        COLORREF colour;
    } cases[] = {
        {15, 7, red},    {18, 10, red},  {14, 7, blue},    {10, 10, blue},   {5, 0, blue},
        {99, 296, blue}, {4, 20, green}, {30, 297, green}, {99, 299, green},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown.Pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

} // namespace
