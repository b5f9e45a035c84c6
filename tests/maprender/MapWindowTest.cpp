#include "maprender/MapWindow.h"

#include "maprender/MapViewTransform.h"
#include "maprender/RubberBandTracker.h"
#include "maprender/ScreenRectToGeoBounds.h"
#include "maprender/detail/PackedPicture.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// A small world around 11 E, 48 N.
const GeoRectF kWorld{10.0f, 46.0f, 12.0f, 50.0f};

LPARAM Pack(int x, int y) {
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | (static_cast<DWORD>(x) & 0xFFFF));
}

std::pair<std::int32_t, std::int32_t> P(const GeoPoint& point) {
    return {point.x, point.y};
}

// Takes and dispatches whatever the thread's queue holds now (paints included).
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Records what a paint does, in order, and what the view looked like at each step.
struct PaintRecorder {
    PaintRecorder(MapWindow& window) : window(window) {
        window.PaintList()->connect(this, &PaintRecorder::OnPaint);
        window.OverlayPaintList()->connect(this, &PaintRecorder::OnOverlay);
        window.TargetPaintList()->connect(this, &PaintRecorder::OnTarget);
        window.Picture()->connect(this, &PaintRecorder::OnPicture);
    }
    vexo::ConnectionList& GetConnectionList() { return connections; }

    void OnPaint(HDC* dc) {
        steps.push_back("paint");
        scales.push_back(window.GetScale());
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, 1000, 1000};
        FillRect(*dc, &all, brush);
        DeleteObject(brush);
        if (duringPaint)
            duringPaint();
    }
    void OnOverlay(HDC* dc) {
        steps.push_back("overlay");
        scales.push_back(window.GetScale());
        SetPixel(*dc, 3, 4, RGB(0, 0, 255));
    }
    void OnTarget(MapTargetPaintArgs args) {
        steps.push_back("target " + std::to_string(args.width) + "x" + std::to_string(args.height));
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, args.width, args.height};
        FillRect(*args.dc, &all, brush);
        DeleteObject(brush);
    }
    void OnPicture(MapPaintArgs args) {
        steps.push_back("picture");
        picture.assign(args.block, args.block + args.size);
    }

    MapWindow& window;
    vexo::ConnectionList connections;
    std::vector<std::string> steps;
    std::vector<double> scales;
    std::vector<std::uint8_t> picture;
    COLORREF fill = RGB(255, 0, 0);
    std::function<void()> duringPaint;
};

// Counts the events of one input source and can mark them handled.
struct InputRecorder {
    vexo::ConnectionList& GetConnectionList() { return connections; }
    void On(MapMessageArgs args) {
        seen.push_back(args);
        if (handle)
            *args.handled = 1;
    }
    vexo::ConnectionList connections;
    std::vector<MapMessageArgs> seen;
    bool handle = false;
};

class MapWindowTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenSize(240, 320);
        const RECT rect{0, 0, 240, 320};
        ASSERT_TRUE(window.Create(nullptr, &rect, WS_POPUP | WS_VISIBLE, 0));
        window.SetWorldExtent(kWorld);
        Pump();
    }
    void TearDown() override {
        Pump();
        ReleaseCapture();
        SetFocus(nullptr);
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessageW(window.GetHwnd(), message, wParam, lParam);
    }
    void Key(int key, int modifier = 0) {
        if (modifier != 0)
            PostMessageW(window.GetHwnd(), WM_KEYDOWN, static_cast<WPARAM>(modifier), 0);
        PostMessageW(window.GetHwnd(), WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        if (modifier != 0)
            PostMessageW(window.GetHwnd(), WM_KEYUP, static_cast<WPARAM>(modifier), 0);
        Pump();
    }
    // A view as the window makes it, for the expected results of view operations.
    static std::unique_ptr<MapViewTransform> Twin() {
        auto twin = std::make_unique<MapViewTransform>(DegreesToMicroDegreesRect(kWorld));
        twin->InitDefaults();
        twin->SetViewportSize(240, 320);
        return twin;
    }
    MapViewTransform& Front() { return *window.GetFrontView(); }

    MapWindow window;
};

RUVATO_THREADED_SUITE(MapWindowTest);

TEST_F(MapWindowTest, HeadlessWindowShowsItsWorldAtTheDefaultView) {
    ASSERT_NE(window.GetFrontView(), nullptr);
    EXPECT_DOUBLE_EQ(window.GetScale(), 10.0);
    EXPECT_EQ(Front().GetViewportSize(), (ViewportSize{240, 320}));
    const GeoPointF center = window.GetCenter();
    EXPECT_NEAR(center.x, 11.0, 1e-5);
    EXPECT_NEAR(center.y, 48.0, 1e-5);
    const GeoRectF visible = window.GetVisibleArea();
    EXPECT_LT(visible.x0, center.x);
    EXPECT_GT(visible.x1, center.x);
    EXPECT_GT(visible.y1, visible.y0);
    const PixelPoint middle = window.GeoToScreen(center);
    EXPECT_NEAR(middle.x, 120, 1);
    EXPECT_NEAR(middle.y, 160, 1);
    const GeoPointF back = window.ScreenToGeo(middle);
    EXPECT_NEAR(back.x, center.x, 1e-4);
}

TEST_F(MapWindowTest, PaintRunsPaintListCommitOverlayListThenBlitsToTheScreen) {
    PaintRecorder recorder(window);
    // A change during the paint reaches the mirror: the front shows it only after the commit.
    recorder.duringPaint = [this] { window.SetScale(40.0); };
    window.Invalidate();
    // The change made during the paint invalidates the window again once committed: a second
    // paint follows, and a commit without a change asks for none.
    Pump();
    ASSERT_EQ(recorder.steps, (std::vector<std::string>{"paint", "overlay", "paint", "overlay"}));
    EXPECT_DOUBLE_EQ(recorder.scales[0], 10.0);
    EXPECT_DOUBLE_EQ(recorder.scales[1], 40.0);
    EXPECT_DOUBLE_EQ(recorder.scales[2], 40.0);
    ASSERT_NE(window.GetSurface().get(), nullptr);
    EXPECT_EQ(window.GetSurface()->GetWidth(), 240);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 100, 200), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(screen, 3, 4), RGB(0, 0, 248));
    ReleaseDC(nullptr, screen);
}

TEST_F(MapWindowTest, ChangeFromAnotherThreadDuringAPaintWaitsForTheCommit) {
    PaintRecorder recorder(window);
    double headingSeenInPaint = -1.0;
    recorder.duringPaint = [&] {
        std::packaged_task<void()> task([this] { window.SetHeading(30.0); });
        std::future<void> done = task.get_future();
        std::thread other(std::move(task));
        EXPECT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        other.join();
        headingSeenInPaint = window.GetHeading();
        recorder.duringPaint = nullptr;
    };
    window.Invalidate();
    Pump();
    EXPECT_DOUBLE_EQ(headingSeenInPaint, 0.0);
    EXPECT_DOUBLE_EQ(window.GetHeading(), 30.0);
}

TEST_F(MapWindowTest, ResizeMakesANewSurfaceAndZeroSizesAreIgnored) {
    PaintRecorder recorder(window);
    window.Invalidate();
    Pump();
    const DibSurface* first = window.GetSurface().get();
    window.Invalidate();
    Pump();
    EXPECT_EQ(window.GetSurface().get(), first);

    MoveWindow(window.GetHwnd(), 0, 0, 200, 150, TRUE);
    EXPECT_EQ(Front().GetViewportSize(), (ViewportSize{200, 150}));
    Pump();
    ASSERT_NE(window.GetSurface().get(), nullptr);
    EXPECT_EQ(window.GetSurface()->GetWidth(), 200);
    EXPECT_EQ(window.GetSurface()->GetHeight(), 150);

    Send(WM_SIZE, 0, Pack(0, 90));
    Send(WM_SIZE, 0, Pack(90, 0));
    EXPECT_EQ(Front().GetViewportSize(), (ViewportSize{200, 150}));
}

TEST(MapWindowNoViewTest, PaintBeforeTheWorldExtentDrawsNothingAndReadsAreZero) {
    MapWindow window;
    const RECT rect{0, 0, 240, 320};
    ASSERT_TRUE(window.Create(nullptr, &rect, WS_POPUP, 0));
    EXPECT_TRUE(window.Create(nullptr, &rect, WS_POPUP, 0)); // exists already
    EXPECT_FALSE(window.CreateOffscreen(240, 320, 16));
    PaintRecorder recorder(window);
    InvalidateRect(window.GetHwnd(), nullptr, FALSE);
    Pump();
    EXPECT_TRUE(recorder.steps.empty());
    EXPECT_FALSE(GetUpdateRect(window.GetHwnd(), nullptr, FALSE)); // validated by default
    EXPECT_EQ(window.GetSurface().get(), nullptr);
    EXPECT_EQ(window.GetScale(), 0.0);
    EXPECT_EQ(window.GetHeading(), 0.0);
    EXPECT_EQ(window.GetCenter().x, 0.0f);
    EXPECT_EQ(window.GetVisibleArea().x1, 0.0f);
    EXPECT_EQ(window.LockProjection(), nullptr);
    EXPECT_EQ(window.GetPerspectiveSettings().viewerDistance, 0);
    window.SetScale(5.0);
    window.ZoomIn();
    EXPECT_EQ(window.GetScale(), 0.0);
}

TEST_F(MapWindowTest, EraseBackgroundIsLeftToTheDefaultProcedureOnlyWithTheEraseFlag) {
    HDC dc = GetDC(window.GetHwnd());
    EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0); // handled, nothing done
    MapWindow erasing;
    const RECT rect{0, 0, 50, 50};
    ASSERT_TRUE(erasing.Create(nullptr, &rect, WS_POPUP, 1));
    EXPECT_EQ(SendMessageW(erasing.GetHwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(window.GetHwnd(), dc);
}

TEST(MapWindowOffscreenTest, InvalidatePaintsAtOnceAndHandsOutThePicture) {
    MapWindow window;
    ASSERT_TRUE(window.CreateOffscreen(120, 90, 16));
    EXPECT_TRUE(window.CreateOffscreen(120, 90, 16));
    const RECT rect{0, 0, 10, 10};
    EXPECT_FALSE(window.Create(nullptr, &rect, WS_POPUP, 0));
    EXPECT_EQ(window.GetHwnd(), nullptr);
    window.SetWorldExtent(kWorld);
    EXPECT_EQ(window.GetFrontView()->GetViewportSize(), (ViewportSize{120, 90}));

    PaintRecorder recorder(window);
    recorder.fill = RGB(0, 255, 0);
    window.Invalidate();
    ASSERT_EQ(recorder.steps, (std::vector<std::string>{"target 120x90", "picture"}));
    const std::uint32_t rowBytes = maprender_detail::PackedRowBytes(120, 16);
    ASSERT_EQ(recorder.picture.size(), sizeof(BITMAPINFOHEADER) + rowBytes * 90);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, recorder.picture.data(), sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 120);
    EXPECT_EQ(header.biHeight, 90);
    EXPECT_EQ(header.biBitCount, 16);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    // 16-bit BI_RGB rows hold RGB555: green is 0x03E0.
    std::uint16_t pixel = 0;
    std::memcpy(&pixel, recorder.picture.data() + 40, 2);
    EXPECT_EQ(pixel, 0x03E0);
}

TEST_F(MapWindowTest, ScaleLimitsHoldForSetScaleZoomAndShowArea) {
    window.SetScale(20.0);
    EXPECT_DOUBLE_EQ(window.GetScale(), 20.0);
    window.SetScaleLimits(5.0, 15.0);
    EXPECT_DOUBLE_EQ(window.GetScale(), 15.0);
    window.SetScale(30.0);
    EXPECT_DOUBLE_EQ(window.GetScale(), 15.0);
    window.SetScaleLimits(16.0, 20.0);
    EXPECT_DOUBLE_EQ(window.GetScale(), 16.0);
    window.SetScaleLimits(6.0, 100.0);
    window.SetScale(10.0);
    Key(VK_ADD);
    EXPECT_DOUBLE_EQ(window.GetScale(), 6.0); // half of 10 is below the minimum
    Key(VK_ADD);
    EXPECT_DOUBLE_EQ(window.GetScale(), 6.0);
    Key(VK_SUBTRACT);
    EXPECT_DOUBLE_EQ(window.GetScale(), 12.0);
    window.SetScaleLimits(6.0, 20.0);
    Key(VK_SUBTRACT);
    EXPECT_DOUBLE_EQ(window.GetScale(), 20.0);
    window.ShowArea(kWorld); // the whole world needs more than the maximum
    EXPECT_DOUBLE_EQ(window.GetScale(), 20.0);
}

TEST_F(MapWindowTest, ShiftTurnsKeepingTheSignAndPlainArrowsScroll) {
    struct Case {
        double from;
        int key;
        double to;
    };
    for (const Case& c : {Case{5.0, VK_LEFT, -5.0}, Case{355.0, VK_RIGHT, 5.0},
                          Case{-355.0, VK_LEFT, -5.0}, Case{0.0, VK_RIGHT, 10.0}}) {
        window.SetHeading(c.from);
        Key(c.key, VK_SHIFT);
        EXPECT_DOUBLE_EQ(window.GetHeading(), c.to) << c.from;
    }
    window.SetHeading(0.0);

    struct Scroll {
        int key;
        int modifier;
        bool alongX;
        std::int32_t amount;
        std::int32_t direction;
    };
    const Scroll scrolls[] = {
        {VK_LEFT, 0, true, 10, -1},          {VK_RIGHT, 0, true, 10, +1},
        {VK_UP, 0, false, 10, +1},           {VK_DOWN, 0, false, 10, -1},
        {VK_LEFT, VK_CONTROL, true, 90, -1}, {VK_RIGHT, VK_CONTROL, true, 90, +1},
        {VK_UP, VK_CONTROL, false, 90, +1},  {VK_DOWN, VK_CONTROL, false, 90, -1},
    };
    for (const Scroll& s : scrolls) {
        auto twin = Twin();
        twin->SetScale(200.0);
        window.SetView(GeoPointF{11.0f, 48.0f}, 0.0, 200.0);
        twin->SetCenter(Front().GetCenter());
        if (s.alongX)
            twin->ScrollAlongHeadingX(s.amount, s.direction);
        else
            twin->ScrollAlongHeadingY(s.amount, s.direction);
        Key(s.key, s.modifier);
        EXPECT_EQ(P(Front().GetCenter()), P(twin->GetCenter())) << s.key << " " << s.modifier;
        EXPECT_NE(P(Front().GetCenter()), P(DegreesToMicroDegrees(GeoPointF{11.0f, 48.0f})));
    }
}

TEST_F(MapWindowTest, KeySubscriberThatHandlesTheKeyKeepsTheWindowOut) {
    InputRecorder keys;
    keys.handle = true;
    window.KeyDown()->connect(&keys, &InputRecorder::On);
    Key(VK_ADD);
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(keys.seen[0].wParam, static_cast<std::uint32_t>(VK_ADD));
    EXPECT_DOUBLE_EQ(window.GetScale(), 10.0);
    keys.handle = false;
    Key(VK_ADD);
    EXPECT_DOUBLE_EQ(window.GetScale(), 5.0);
}

TEST_F(MapWindowTest, TiltKeysStepTheTiltedView) {
    PerspectiveSettings settings = window.GetPerspectiveSettings();
    settings.enabled = 1;
    settings.tilt = 30;
    window.SetPerspectiveSettings(settings);
    const std::int32_t tilt = window.GetPerspectiveSettings().tilt;
    auto twin = Twin();
    twin->SetPerspectiveSettings(settings);
    twin->TiltUp();
    Key(VK_UP, VK_SHIFT);
    EXPECT_EQ(window.GetPerspectiveSettings().tilt, twin->GetPerspectiveSettings().tilt);
    EXPECT_NE(window.GetPerspectiveSettings().tilt, tilt);
    twin->TiltDown();
    Key(VK_DOWN, VK_SHIFT);
    EXPECT_EQ(window.GetPerspectiveSettings().tilt, tilt);
}

TEST_F(MapWindowTest, SetViewWithTheKeepValuesChangesNothing) {
    window.SetView(GeoPointF{11.5f, 47.5f}, 45.0, 50.0);
    const GeoPoint center = Front().GetCenter();
    window.SetView(GeoPointF{360.0f, 360.0f}, -360.0, 0.0);
    EXPECT_EQ(P(Front().GetCenter()), P(center));
    EXPECT_DOUBLE_EQ(window.GetHeading(), 45.0);
    EXPECT_DOUBLE_EQ(window.GetScale(), 50.0);
    EXPECT_EQ(P(center), P(DegreesToMicroDegrees(GeoPointF{11.5f, 47.5f})));
}

TEST_F(MapWindowTest, ScrollRequestsMoveTheViewAndThumbPositionsMapOntoTheWorld) {
    InputRecorder vertical;
    window.VerticalScroll()->connect(&vertical, &InputRecorder::On);
    window.SetScale(200.0);
    const GeoRect world = DegreesToMicroDegreesRect(kWorld);
    const GeoPoint before = Front().GetCenter();

    Send(WM_HSCROLL, SB_THUMBPOSITION | (16384 << 16), 0);
    EXPECT_EQ(Front().GetCenter().x, world.x0 + (world.x1 - world.x0) / 2);
    EXPECT_EQ(Front().GetCenter().y, before.y);
    Send(WM_VSCROLL, SB_THUMBPOSITION | (8192 << 16), 0);
    const std::int64_t height = world.y1 - world.y0;
    EXPECT_EQ(Front().GetCenter().y, world.y0 + (32768 - 8192) * height / 32768);
    ASSERT_EQ(vertical.seen.size(), 1u);
    EXPECT_EQ(vertical.seen[0].lParam, 0);

    const GeoPoint now = Front().GetCenter();
    Send(WM_VSCROLL, SB_THUMBTRACK | (100 << 16), 0); // ignored, no event
    Send(WM_HSCROLL, SB_THUMBTRACK | (100 << 16), 0);
    EXPECT_EQ(P(Front().GetCenter()), P(now));
    EXPECT_EQ(vertical.seen.size(), 1u);

    auto twin = Twin();
    twin->SetScale(200.0);
    twin->SetCenter(now);
    twin->ScrollAlongHeadingY(90, -1);
    Send(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(P(Front().GetCenter()), P(twin->GetCenter()));
    EXPECT_EQ(vertical.seen.size(), 2u);
}

RUVATO_THREADED_SUITE(MapWindowScrollBarTest);

TEST(MapWindowScrollBarTest, BarsFollowTheViewOnTheWindowThread) {
    MapWindow window;
    const RECT rect{0, 0, 240, 320};
    ASSERT_TRUE(window.Create(nullptr, &rect, WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0));
    window.SetWorldExtent(kWorld);
    window.SetScale(300.0);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(window.GetHwnd(), SB_VERT, &info));
    EXPECT_EQ(info.nMax, 32768);
    EXPECT_GT(info.nPage, 0u);
    const auto words = MapViewState::ComputeScrollInfo(window.GetFrontView()->GetVisibleArea(),
                                                       window.GetFrontView()->GetWorldRect());
    EXPECT_EQ(info.nPos, static_cast<int>(words.second & 0xFFFF));
    EXPECT_EQ(info.nPage, words.second >> 16);

    // From another thread the bars are left alone.
    std::thread other([&] { window.SetScale(150.0); });
    other.join();
    SCROLLINFO after{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window.GetHwnd(), SB_VERT, &after);
    EXPECT_EQ(after.nPage, info.nPage);
    Pump();
}

// --- The rubber band, driven by a scripted drag through the window's queue.

class RubberBandTest : public MapWindowTest {
protected:
    // Posts the drag's moves and release, then presses the pen, which runs the band.
    void Drag(POINT from, const std::vector<POINT>& moves, UINT end = WM_LBUTTONUP,
              WPARAM endKey = 0) {
        for (const POINT& p : moves)
            PostMessageW(window.GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, Pack(p.x, p.y));
        const POINT last = moves.empty() ? from : moves.back();
        PostMessageW(window.GetHwnd(), end, endKey, Pack(last.x, last.y));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, Pack(from.x, from.y));
    }
    // The view a zoom to the screen rectangle gives.
    GeoPoint ExpectedCenter(const RECT& rect) {
        auto twin = Twin();
        twin->SetCenter(Front().GetCenter());
        twin->SetScale(window.GetScale());
        twin->SetHeading(window.GetHeading());
        const GeoRect bounds = ScreenRectToGeoBounds(*twin->Projection(), rect);
        twin->ZoomToRect(GeoRect{std::min(bounds.x0, bounds.x1), std::min(bounds.y0, bounds.y1),
                                 std::max(bounds.x0, bounds.x1), std::max(bounds.y0, bounds.y1)});
        expectedScale = twin->GetScale();
        return twin->GetCenter();
    }
    double expectedScale = 0.0;
};

TEST_F(RubberBandTest, DragZoomsToTheRectangleAndReportsTheRelease) {
    InputRecorder up;
    window.LeftButtonUp()->connect(&up, &InputRecorder::On);
    window.SetScale(100.0);
    const GeoPoint expected = ExpectedCenter(RECT{40, 60, 140, 200});
    Drag(POINT{40, 60}, {POINT{80, 100}, POINT{140, 200}});
    EXPECT_EQ(P(Front().GetCenter()), P(expected));
    EXPECT_DOUBLE_EQ(window.GetScale(), expectedScale);
    EXPECT_LT(window.GetScale(), 100.0);
    ASSERT_EQ(up.seen.size(), 1u);
    EXPECT_EQ(up.seen[0].lParam, Pack(140, 200));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), window.GetHwnd());
}

TEST_F(RubberBandTest, DragTowardsTheUpperLeftZoomsOut) {
    window.SetScale(100.0);
    // The screen grown around the box, moved to its centre (150, 150).
    const GeoPoint expected = ExpectedCenter(RECT{-140, -220, 440, 520});
    Drag(POINT{200, 200}, {POINT{100, 100}});
    EXPECT_EQ(P(Front().GetCenter()), P(expected));
    EXPECT_DOUBLE_EQ(window.GetScale(), expectedScale);
    EXPECT_GT(window.GetScale(), 100.0);
}

TEST_F(RubberBandTest, CancelledBandsLeaveTheViewAlone) {
    struct Case {
        const char* name;
        std::vector<POINT> moves;
        UINT end;
        WPARAM key;
        bool zooms;
    };
    const Case cases[] = {
        {"release 4 right 4 down", {POINT{104, 104}}, WM_LBUTTONUP, 0, false},
        {"release 5 right 0 down", {POINT{105, 100}}, WM_LBUTTONUP, 0, true},
        {"escape", {POINT{180, 220}}, WM_KEYDOWN, VK_ESCAPE, false},
        {"right button", {POINT{180, 220}}, WM_RBUTTONDOWN, 0, false},
    };
    for (const Case& c : cases) {
        window.SetView(GeoPointF{11.0f, 48.0f}, 0.0, 100.0);
        const GeoPoint center = Front().GetCenter();
        Drag(POINT{100, 100}, c.moves, c.end, c.key);
        EXPECT_EQ(window.GetScale() != 100.0 || P(Front().GetCenter()) != P(center), c.zooms)
            << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST_F(RubberBandTest, OtherKeysAreIgnoredAndACaptureElsewhereRefusesTheBand) {
    window.SetScale(100.0);
    PostMessageW(window.GetHwnd(), WM_KEYDOWN, VK_LEFT, 0);
    const GeoPoint expected = ExpectedCenter(RECT{40, 60, 140, 200});
    Drag(POINT{40, 60}, {POINT{140, 200}});
    EXPECT_EQ(P(Front().GetCenter()), P(expected));

    MapWindow other;
    const RECT rect{0, 0, 10, 10};
    ASSERT_TRUE(other.Create(nullptr, &rect, WS_POPUP, 0));
    SetCapture(other.GetHwnd());
    const double scale = window.GetScale();
    Drag(POINT{40, 60}, {POINT{140, 200}});
    EXPECT_DOUBLE_EQ(window.GetScale(), scale);
    EXPECT_EQ(GetCapture(), other.GetHwnd());
    ReleaseCapture();
    Pump(); // the moves the refused band left behind
}

TEST_F(RubberBandTest, BandIsInvertedOnTheScreenAndErasedAtTheEnd) {
    // Paint once so the screen shows the map, then run a band and compare.
    PaintRecorder recorder(window);
    window.Invalidate();
    Pump();
    HDC screen = GetDC(nullptr);
    const COLORREF before = GetPixel(screen, 60, 60);
    RubberBandTracker tracker{window.LockProjection(), GeoRect{}, window.GetHwnd()};
    HDC dc = GetDC(window.GetHwnd());
    SetROP2(dc, R2_NOT);
    RubberBandTracker::DrawBand(tracker, dc, POINT{60, 60}, POINT{120, 160});
    EXPECT_NE(GetPixel(screen, 60, 60), before);
    EXPECT_NE(GetPixel(screen, 90, 60), before);  // top edge
    EXPECT_NE(GetPixel(screen, 60, 110), before); // left edge
    EXPECT_EQ(GetPixel(screen, 90, 110), before); // inside
    RubberBandTracker::DrawBand(tracker, dc, POINT{60, 60}, POINT{120, 160});
    EXPECT_EQ(GetPixel(screen, 60, 60), before);
    EXPECT_EQ(GetPixel(screen, 90, 60), before);
    // A drag straight down draws only the two edges of constant longitude, both on the
    // same column (drawn in black here, where inverting twice would hide them).
    SetROP2(dc, R2_COPYPEN);
    RubberBandTracker::DrawBand(tracker, dc, POINT{60, 60}, POINT{60, 160});
    EXPECT_EQ(GetPixel(screen, 60, 110), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 61, 60), before);
    EXPECT_EQ(GetPixel(screen, 59, 160), before);
    window.UnlockProjection(false);
    ReleaseDC(window.GetHwnd(), dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(RubberBandTest, BandOnARotatedMapFollowsTheMapGrid) {
    struct Case {
        double heading;
        bool screenCornerOnBand; // the band's top-right corner lies on the screen's
    };
    for (const Case& c : {Case{0.0, true}, Case{30.0, false}}) {
        window.SetView(GeoPointF{11.0f, 48.0f}, c.heading, 100.0);
        PaintRecorder recorder(window);
        recorder.fill = RGB(255, 255, 255);
        window.Invalidate();
        Pump();
        RubberBandTracker tracker{window.LockProjection(), GeoRect{}, window.GetHwnd()};
        HDC dc = GetDC(window.GetHwnd());
        RubberBandTracker::DrawBand(tracker, dc, POINT{60, 60}, POINT{160, 200});
        window.UnlockProjection(false);
        // The two corners dragged between are on the band either way.
        EXPECT_EQ(GetPixel(dc, 60, 60), RGB(0, 0, 0)) << c.heading;
        EXPECT_EQ(GetPixel(dc, 160, 200), RGB(0, 0, 0)) << c.heading;
        bool nearCorner = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                nearCorner = nearCorner || GetPixel(dc, 160 + dx, 60 + dy) == RGB(0, 0, 0);
        EXPECT_EQ(nearCorner, c.screenCornerOnBand) << c.heading;
        ReleaseDC(window.GetHwnd(), dc);
    }
}

} // namespace
