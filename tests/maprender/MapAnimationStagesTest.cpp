/*
 * Runs the zoom, pan and drag animations against a real child window, with one provider answering
 * the request event they share. The window procedure hands out an overlay that counts frames and
 * the provider counts image requests, so the two counters tell how often a stage drew and how
 * often it asked. The drag's messages are posted before it starts, because the drag works through
 * the thread's queue before it returns.
 */
#include "maprender/MapAnimationStages.h"

#include "maprender/MapViewTransform.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Width = 64, Height = 48;
int g_frames = 0;

void CountFrame(HDC) {
    ++g_frames;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the address of the StageOverlay to fill in, so the answer is written through
    // it and not returned.
    if (message == StageOverlayRequest) {
        *reinterpret_cast<StageOverlay*>(wParam) = &CountFrame;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Answers the stages' requests as the compositor does: the map image and its colour.
class ImageProvider {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void Provide(MapBackgroundRequest request) {
        ++requests;
        EXPECT_EQ(request.clientRect->right, Width);
        *request.dc = image.Dc();
        *request.colour = RGB(0, 255, 0);
    }
    test_support::DibSurface image{Width, Height, test_support::DibSurface::Format::Rgb565};
    int requests = 0;

private:
    vexo::ConnectionList connections_;
};

RUVATO_THREADED_SUITE(MapAnimationStagesTest);

TEST(MapAnimationStagesTest, EachStageAsksThroughTheOneRequestEventAndRuns) {
    g_frames = 0;
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = HostProc;
    wndClass.lpszClassName = L"StagesHost";
    RegisterClassW(&wndClass);
    HWND parent = CreateWindowExW(0, L"StagesHost", L"", 0, 0, 0, Width, Height, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND map = CreateWindowExW(0, L"StagesHost", L"", WS_CHILD | WS_VISIBLE, 0, 0, Width, Height,
                               parent, nullptr, nullptr, nullptr);
    ASSERT_NE(map, nullptr);
    MapViewTransform view{GeoRect{0, 0, Width * 100, Height * 100}};
    view.SetProjection(std::make_unique<FlatTestProjection>(Width, Height));
    ImageProvider provider;
    provider.image.Fill(RGB(0, 0, 255));
    {
        std::unique_ptr<IMapAnimationStages> stages =
            MapAnimationStages::Create(map, &view, reinterpret_cast<HCURSOR>(0x55), 1);
        ASSERT_NE(stages, nullptr);
        stages->BackgroundRequest()->connect(&provider, &ImageProvider::Provide);

        const GeoRect target{1600, 1200, 4800, 3600};
        stages->SetZoomTargetRect(&target);
        stages->StartZoomAnimation();
        stages->StopZoomAnimation();
        // The counts are running totals: the whole zoom asked for its image once and drew three
        // frames.
        EXPECT_EQ(g_frames, 3);
        EXPECT_EQ(provider.requests, 1);

        const POINT offset{3, 4};
        stages->StartPanAnimation(&offset);
        stages->StopPanAnimation();
        EXPECT_EQ(provider.requests, 2);

        PostMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(20, 20));
        PostMessageW(map, WM_LBUTTONUP, 0, MAKELONG(20, 20));
        const POINT start{10, 10};
        stages->StartDrag(&start);
        EXPECT_EQ(provider.requests, 3);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_GE(g_frames, 4) << "the drag's move was drawn with the overlay";
    }
    // A peek does not take WM_PAINT off the queue while the window has an invalid area, so without
    // ValidateRect this loop would not end.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_PAINT)
            ValidateRect(m.hwnd, nullptr);
    // The window still exists here, so the null result is owed to the other arguments.
    EXPECT_EQ(MapAnimationStages::Create(map, nullptr, nullptr, 0), nullptr);
    DestroyWindow(parent);
}

} // namespace
