/*
 * Checks the compositor that sits between a map window and its animation stages, with recording
 * stages in place of the real ones. Calls go down from the window or the test through the
 * compositor to the stages, which note them in a list. Background requests go up: the stages fire
 * an event and the compositor answers with a device context and a colour taken from the current
 * view parameters. The compositor owns its stages, so tests reach them through a static pointer
 * that holds only while they live. The factory must be set on the window before its compositor is
 * enabled.
 */
#include "maprender/MapViewCompositor.h"

#include "framework/core/NullLock.h"
#include "maprender/MapViewTransform.h"
#include "maprender/MapWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const GeoRectF kWorld{10.0f, 46.0f, 12.0f, 50.0f};

// Builds the position of a mouse message: x in the low word, y in the high one, so (30, 40) gives
// 0x0028001E. The mask keeps the sign bits of a negative x out of y.
LPARAM Pack(int x, int y) {
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | (static_cast<DWORD>(x) & 0xFFFF));
}

// Stages that record what the compositor asks of them and ask for their background as
// the real ones do before they animate.
class RecordingStages : public IMapAnimationStages {
public:
    RecordingStages(HWND window, HCURSOR cursor, std::uint8_t repaint)
        : window(window), cursor(cursor), repaint(repaint) {
        vexo::Event<MapBackgroundRequest>::create(request_);
        // The compositor keeps the object to itself, so this is how a test finds the stages just
        // made.
        last = this;
    }
    ~RecordingStages() override {
        vexo::Event<MapBackgroundRequest>::destroy(request_);
        // Cleared only if no newer stages have taken the place, so that destroying old ones does
        // not hide the new.
        if (last == this)
            last = nullptr;
        // Runs on over all tests, so tests compare it with a value taken beforehand.
        ++destroyed;
    }
    void StartDrag(const POINT* point) override {
        calls.push_back("drag " + std::to_string(point->x) + "," + std::to_string(point->y));
    }
    void SetZoomTargetRect(const GeoRect* rect) override {
        calls.push_back("target");
        // Copied because the caller's rectangle need not outlive the call.
        target = *rect;
    }
    void StartZoomAnimation() override { calls.push_back("zoom start"); }
    void StopZoomAnimation() override { calls.push_back("zoom stop"); }
    void StartPanAnimation(const POINT* offset) override {
        calls.push_back("pan " + std::to_string(offset->x) + "," + std::to_string(offset->y));
    }
    void StopPanAnimation() override { calls.push_back("pan stop"); }
    vexo::Event<MapBackgroundRequest>* BackgroundRequest() override { return request_; }

    // A stage's request with the client rectangle it sees.
    HDC AskBackground(const RECT& client, COLORREF& colour) {
        // Both answers start with values the compositor would not give, so an answer left
        // unwritten shows up in the checks.
        HDC dc = reinterpret_cast<HDC>(1);
        colour = 0x12345678;
        // The request carries pointers to locals, and the handler writes its answers through them
        // before fire returns.
        const MapBackgroundRequest request{&client, &dc, &colour};
        NullLock none;
        request_->fire(&request, none);
        return dc;
    }

    // Has the signature of the stages factory. The view transform is ignored, as the recorder
    // animates nothing.
    static std::unique_ptr<IMapAnimationStages> Make(HWND window, MapViewTransform*, HCURSOR cursor,
                                                     std::uint8_t repaint) {
        return std::make_unique<RecordingStages>(window, cursor, repaint);
    }

    HWND window;
    HCURSOR cursor;
    std::uint8_t repaint;
    std::vector<std::string> calls;
    GeoRect target{0, 0, 0, 0};
    static inline RecordingStages* last = nullptr;
    static inline int destroyed = 0;

private:
    vexo::Event<MapBackgroundRequest>* request_ = nullptr;
};

class MapViewCompositorTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenSize(240, 320);
        const RECT rect{0, 0, 240, 320};
        ASSERT_TRUE(window.Create(nullptr, &rect, WS_POPUP, 0));
        window.SetWorldExtent(kWorld);
        window.SetAnimationStagesFactory(&RecordingStages::Make);
        params = MapViewParametersPtr(new MapViewParameters());
    }
    // A map image of the given size and colour in the parameters' render surface.
    void DrawMap(int width, int height, COLORREF colour) {
        // Draws into the record that the parameters hold, so a compositor that already has these
        // parameters finds the new image at its next request.
        MapRenderRecord* record = params->GetRenderRecord();
        CreateDibSurface(record->surface, nullptr, width, height);
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, width, height};
        FillRect(record->surface->GetMemoryDC(), &all, brush);
        DeleteObject(brush);
    }
    MapWindow window;
    MapViewParametersPtr params;
};

TEST_F(MapViewCompositorTest, WindowMakesItWithTheVisibleAreaAndHandsItClicksOfModeOne) {
    // The cursor is a made-up handle; it is only passed through and compared.
    window.EnableCompositor(true, reinterpret_cast<HCURSOR>(0x77));
    ASSERT_NE(window.GetCompositor(), nullptr);
    RecordingStages* stages = RecordingStages::last;
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->window, window.GetHwnd());
    EXPECT_EQ(stages->cursor, reinterpret_cast<HCURSOR>(0x77));
    EXPECT_EQ(stages->repaint, 0);
    // Enabling hands over the visible area as the zoom target at once, before any other call.
    ASSERT_EQ(stages->calls, (std::vector<std::string>{"target"}));
    const GeoRect visible = window.GetFrontView()->GetVisibleArea();
    EXPECT_EQ(stages->target.x0, visible.x0);
    EXPECT_EQ(stages->target.y1, visible.y1);
    window.EnableCompositor(true, nullptr); // one exists already
    EXPECT_EQ(RecordingStages::last, stages);

    window.ToggleClickMode();
    EXPECT_EQ(window.GetClickMode(), 1u);
    const double scale = window.GetScale();
    // In click mode 1 a press goes to the stages as the start of a drag, and the window's own
    // scale stays as it was.
    SendMessageW(window.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, Pack(30, 40));
    EXPECT_EQ(stages->calls.back(), "drag 30,40");
    EXPECT_DOUBLE_EQ(window.GetScale(), scale);

    const int destroyed = RecordingStages::destroyed;
    window.EnableCompositor(false, nullptr);
    EXPECT_EQ(window.GetCompositor(), nullptr);
    EXPECT_EQ(RecordingStages::destroyed, destroyed + 1);
    window.ToggleClickMode();
    EXPECT_EQ(window.GetClickMode(), 0u);
}

TEST_F(MapViewCompositorTest, RelaysReachTheirStagesInOrder) {
    MapViewCompositor compositor(window.GetHwnd(), window.GetFrontView(), nullptr, 1,
                                 &RecordingStages::Make);
    RecordingStages* stages = RecordingStages::last;
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->repaint, 1);
    // Deliberately mixes starts and stops: the compositor passes each call on as it comes, without
    // pairing or dropping any.
    compositor.StartZoomAnimation();
    compositor.StartPanAnimation(POINT{-12, 7});
    compositor.StopPanAnimation();
    compositor.SetZoomTargetRect(GeoRect{1, 2, 3, 4});
    compositor.StopZoomAnimation();
    compositor.StartDrag(POINT{5, 6});
    EXPECT_EQ(stages->calls, (std::vector<std::string>{"zoom start", "pan -12,7", "pan stop",
                                                       "target", "zoom stop", "drag 5,6"}));
    EXPECT_EQ(stages->target.x1, 3);
}

TEST_F(MapViewCompositorTest, BackgroundIsFilledOnceAndTheMapImageCopiedOnEachRequest) {
    MapViewCompositor compositor(window.GetHwnd(), window.GetFrontView(), nullptr, 0,
                                 &RecordingStages::Make);
    RecordingStages* stages = RecordingStages::last;
    const RECT client{0, 0, 240, 320};
    COLORREF colour = 0;
    EXPECT_EQ(stages->AskBackground(client, colour), nullptr); // no parameters yet

    DrawMap(100, 100, RGB(255, 0, 0));
    compositor.SetViewParameters(params);
    HDC dc = stages->AskBackground(client, colour);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(colour, 0xFFFFFFu);
    // Kept to show that later requests of the same size reuse this surface and do not make a new
    // one.
    const DibSurface* surface = compositor.GetBackgroundSurface().get();
    // The surface keeps 5 bits of red and blue and 6 of green: 255 becomes 31 * 8 = 248, or 63 * 4
    // = 252 in green. The blue of 128 used below is a multiple of 8 and stays exact.
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(248, 0, 0));       // the map image
    EXPECT_EQ(GetPixel(dc, 200, 300), RGB(248, 252, 248)); // the background around it

    // The parameters are not set again: the new image must be picked up by the request alone.
    DrawMap(100, 100, RGB(0, 0, 255));
    dc = stages->AskBackground(client, colour);
    EXPECT_EQ(compositor.GetBackgroundSurface().get(), surface);
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 0, 248));

    // Night colours: the background is filled again before the copy.
    params->GetRenderRecord()->background = RGB(0, 0, 128);
    dc = stages->AskBackground(client, colour);
    EXPECT_EQ(colour, RGB(0, 0, 128));
    EXPECT_EQ(compositor.GetBackgroundColor(), RGB(0, 0, 128));
    EXPECT_EQ(compositor.GetBackgroundSurface().get(), surface);
    EXPECT_EQ(GetPixel(dc, 200, 300), RGB(0, 0, 128));
    // Still the map's blue, so the copy came after the new fill and was not covered by it.
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 0, 248));
}

TEST_F(MapViewCompositorTest, ResizedWindowGetsABackgroundOfItsNewSize) {
    MapViewCompositor compositor(window.GetHwnd(), window.GetFrontView(), nullptr, 0,
                                 &RecordingStages::Make);
    DrawMap(50, 50, RGB(0, 255, 0));
    compositor.SetViewParameters(params);
    // Setting the parameters already makes the surface in the window's size, before any stage asks
    // for it.
    EXPECT_EQ(compositor.GetBackgroundSurface()->GetHeight(), 320);
    MoveWindow(window.GetHwnd(), 0, 0, 160, 120, FALSE);
    COLORREF colour = 0;
    // The request brings the new client size, and the surface is remade to match it.
    HDC dc = RecordingStages::last->AskBackground(RECT{0, 0, 160, 120}, colour);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(compositor.GetBackgroundSurface()->GetWidth(), 160);
    EXPECT_EQ(compositor.GetBackgroundSurface()->GetHeight(), 120);
    // The 50 x 50 image covers (10, 10) but not (150, 110), which shows the background.
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 252, 0));
    EXPECT_EQ(GetPixel(dc, 150, 110), RGB(248, 252, 248));
}

TEST(MapViewCompositorNoStagesTest, WithoutStagesTheRelaysReachNobody) {
    // With no factory there are no stages, and the null window and view are accepted too. The
    // relays then fire events without connections, and no background surface is made.
    MapViewCompositor compositor(nullptr, nullptr, nullptr, 0, nullptr);
    compositor.StartDrag(POINT{1, 1});
    compositor.StopZoomAnimation();
    EXPECT_EQ(compositor.DragStart()->connectionCount(), 0u);
    EXPECT_EQ(compositor.GetBackgroundSurface().get(), nullptr);
}

} // namespace
