#include "maprender/MapZoomer.h"

#include "maprender/MapViewTransform.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int Width = 64, Height = 48;
constexpr COLORREF ImageColour = RGB(0, 0, 255);
constexpr COLORREF Background = RGB(0, 255, 0);

// What the parent's overlay saw of each frame: where the image began and ended on the
// middle row and column.
struct FrameSeen {
    int left, right, top, bottom;
};
std::vector<FrameSeen> g_frames;

bool IsImage(HDC dc, int x, int y) {
    return GetPixel(dc, x, y) == GetPixel(dc, Width / 2, Height / 2);
}

void RecordFrame(HDC dc) {
    FrameSeen seen{-1, -1, -1, -1};
    for (int x = 0; x < Width; ++x)
        if (IsImage(dc, x, Height / 2)) {
            if (seen.left < 0)
                seen.left = x;
            seen.right = x + 1;
        }
    for (int y = 0; y < Height; ++y)
        if (IsImage(dc, Width / 2, y)) {
            if (seen.top < 0)
                seen.top = y;
            seen.bottom = y + 1;
        }
    g_frames.push_back(seen);
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == StageOverlayRequest) {
        *reinterpret_cast<StageOverlay*>(wParam) = &RecordFrame;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class MapZoomerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_frames.clear();
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = ParentProc;
        wndClass.lpszClassName = L"ZoomParent";
        RegisterClassW(&wndClass);
        parent = CreateWindowExW(0, L"ZoomParent", L"", 0, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
        map = CreateWindowExW(0, L"ZoomParent", L"", WS_CHILD, 0, 0, Width, Height, parent, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(map, nullptr);
        view.SetProjection(std::make_unique<FlatTestProjection>(Width, Height));
        image.Fill(ImageColour);
    }
    void TearDown() override {
        DestroyWindow(parent);
        g_frames.clear();
    }
    void Handle(MapZoomer& zoomer) {
        zoomer.SetRequestHandler([this](StageRequest& request) {
            ++requests;
            EXPECT_EQ(request.client.right, Width);
            request.image = image.Dc();
            request.background = Background;
        });
    }

    HWND parent = nullptr;
    HWND map = nullptr;
    MapViewTransform view{GeoRect{0, 0, Width * 100, Height * 100}};
    test_support::DibSurface image{Width, Height, test_support::DibSurface::Format::Rgb565};
    int requests = 0;
};

RUVATO_THREADED_SUITE(MapZoomerTest);

TEST_F(MapZoomerTest, FramesMoveTheImageInQuarterStepsTowardTheTarget) {
    struct Case {
        const char* what;
        GeoRect target; // map coordinates: 100 per pixel
        std::vector<FrameSeen> frames;
    };
    const Case cases[] = {
        {"target equals the image", {0, 0, 6400, 4800}, {}},
        // Every side 16 or 12 pixels in, multiples of 4: three frames; the target is left
        // to the real drawing.
        {"shrinks", {1600, 1200, 4800, 3600}, {{4, 60, 3, 45}, {8, 56, 6, 42}, {12, 52, 9, 39}}},
        {"corners given the other way round",
         {4800, 3600, 1600, 1200},
         {{4, 60, 3, 45}, {8, 56, 6, 42}, {12, 52, 9, 39}}},
        // A target larger than the window: the image grows past the window's edges.
        {"grows", {-1600, -1200, 8000, 6000}, {{0, 64, 0, 48}, {0, 64, 0, 48}, {0, 64, 0, 48}}},
    };
    for (const Case& c : cases) {
        g_frames.clear();
        MapZoomer zoomer(map, view);
        Handle(zoomer);
        zoomer.SetTarget(c.target);
        ASSERT_TRUE(zoomer.Start()) << c.what;
        zoomer.Stop();
        EXPECT_FALSE(zoomer.IsRunning());
        ASSERT_EQ(g_frames.size(), c.frames.size()) << c.what;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(g_frames[i].left, c.frames[i].left) << c.what << " frame " << i;
            EXPECT_EQ(g_frames[i].right, c.frames[i].right) << c.what << " frame " << i;
            EXPECT_EQ(g_frames[i].top, c.frames[i].top) << c.what << " frame " << i;
            EXPECT_EQ(g_frames[i].bottom, c.frames[i].bottom) << c.what << " frame " << i;
        }
    }
    EXPECT_EQ(requests, 4);
}

TEST_F(MapZoomerTest, ASideWithoutRoomStopsTheAnimationAtOnce) {
    MapZoomer zoomer(map, view);
    Handle(zoomer);
    // Steps of 1 pixel on the left only: the other sides stop the animation at once.
    zoomer.SetTarget(GeoRect{400, 0, 6400, 4800});
    ASSERT_TRUE(zoomer.Start());
    zoomer.Stop();
    EXPECT_TRUE(g_frames.empty());
    EXPECT_EQ(zoomer.TargetPixels().left, 4);
    EXPECT_EQ(zoomer.TargetPixels().right, 64);
}

TEST_F(MapZoomerTest, WithoutAnImageTheZoomerStaysIdle) {
    MapZoomer zoomer(map, view);
    zoomer.SetRequestHandler([](StageRequest&) {});
    zoomer.SetTarget(GeoRect{1600, 1200, 4800, 3600});
    EXPECT_FALSE(zoomer.Start());
    zoomer.Stop();
    EXPECT_TRUE(g_frames.empty());
}

TEST_F(MapZoomerTest, ThreadThatCannotStartLeavesTheZoomerIdle) {
    MapZoomer zoomer(map, view);
    Handle(zoomer);
    zoomer.SetTarget(GeoRect{1600, 1200, 4800, 3600});
    platform::SetThreadCreationFails(true);
    const bool started = zoomer.Start();
    platform::SetThreadCreationFails(false);
    EXPECT_FALSE(started);
    zoomer.Stop();
    EXPECT_TRUE(g_frames.empty());
}

} // namespace
