/*
 * Creates draw targets on a 16-bit surface that stands for the window and checks what a paint
 * finds out at its start, draws and leaves behind. The view parameters hold a render record that
 * carries over from one target to the next, so a change code depends on the paints before it and
 * the order of paints within a test matters. A target draws into a surface of its own, which
 * reaches the window when the target is destroyed; the tests therefore end its scope or reset it
 * before they look at the result. The last test connects a recorder to a compositor to see which
 * events a paint passes on.
 */
#include "maprender/MapDrawTarget.h"

#include "framework/core/ConnectionList.h"
#include "maprender/LinearProjection.h"
#include "maprender/MapViewCompositor.h"
#include "maprender/MapWindow.h"
#include "maprender/ViewChangeClassification.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/platform/DibSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::DibSurface;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What a rectangle region keeps of the rectangle: an empty one becomes all zero.
RECT GdiRegionBox(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top ? RECT{0, 0, 0, 0} : rect;
}

class MapDrawTargetTest : public testing::Test {
protected:
    MapViewParametersPtr parameters{new MapViewParameters()};
    DibSurface window{120, 80, DibSurface::Format::Rgb565};
    FlatTestProjection projection{120, 80};
    const RECT client{0, 0, 120, 80};

    // One whole paint: the target is destroyed on return, which ends the paint before the next one
    // starts. A failed creation gives -1.
    std::int32_t PaintOnce(std::uint8_t force = 0, const RECT* rect = nullptr) {
        auto target =
            CreateMapDrawTarget(parameters, window.Dc(), nullptr, rect != nullptr ? *rect : client,
                                projection, nullptr, force);
        EXPECT_NE(target, nullptr);
        return target != nullptr ? target->GetChangeCode() : -1;
    }
};

// A forced paint reports kOther though nothing has changed, and the next unforced one is again
// kUnchanged, so forcing does not spoil the record.
TEST_F(MapDrawTargetTest, ForcedRedrawIsCodeEightWhateverTheView) {
    EXPECT_EQ(PaintOnce(), ViewChange::kFirstPaint);
    EXPECT_EQ(PaintOnce(), ViewChange::kUnchanged);
    EXPECT_EQ(PaintOnce(1), ViewChange::kOther);
    EXPECT_EQ(PaintOnce(), ViewChange::kUnchanged);
}

TEST_F(MapDrawTargetTest, UnchangedViewDrawsOnlyInsideTheClipBox) {
    // Uses up the first paint, so that the cases below count as unchanged.
    PaintOnce();
    struct Case {
        RECT clip;
        RECT expected;
    };
    // An empty clip box still leaves a small area to paint.
    const Case cases[] = {{{10, 20, 50, 60}, {10, 20, 50, 60}},
                          {{30, 30, 30, 30}, MapDrawTarget::kEmptyClipStandIn}};
    for (const Case& c : cases) {
        // SelectClipRgn works with a copy of the region, so this one can be deleted at once.
        HRGN clip = CreateRectRgnIndirect(&c.clip);
        SelectClipRgn(window.Dc(), clip);
        DeleteObject(clip);
        {
            auto target = CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection,
                                              nullptr, 0);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->GetChangeCode(), ViewChange::kUnchanged);
            EXPECT_TRUE(SameRect(target->GetClientRect(), c.expected));
        }
        // The end of the paint puts the window's own clip back.
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn gives 1 when a clip region is set, 0 when there is none and -1 on failure, so
        // an empty region that was put back still counts as 1.
        EXPECT_EQ(GetClipRgn(window.Dc(), after), 1);
        RECT box{};
        GetRgnBox(after, &box);
        DeleteObject(after);
        EXPECT_TRUE(SameRect(box, GdiRegionBox(c.clip)));
        SelectClipRgn(window.Dc(), nullptr);
    }
}

TEST_F(MapDrawTargetTest, DrawingGoesThroughTheSurfaceAndIsClippedToTheClientArea) {
    auto target =
        CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection, nullptr, 0);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetScreen(), nullptr);
    EXPECT_NE(target->GetDeviceContext(), window.Dc());
    RECT box{};
    GetClipBox(target->GetDeviceContext(), &box);
    EXPECT_TRUE(SameRect(box, client));
    const RECT all{0, 0, 120, 80};
    FillRect(target->GetDeviceContext(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    target->FinishDrawing();
    target->FinishDrawing(); // the second time does nothing
    // Ends the paint. Full white reads back as (248, 252, 248), because 5 bits give at most 31 * 8
    // = 248 and 6 bits 63 * 4 = 252.
    target.reset();
    // The surface reached the window at the end of the paint.
    EXPECT_EQ(GetPixel(window.Dc(), 60, 40), RGB(248, 252, 248));
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    // No clip was set before the paint, so none may be left behind by it.
    EXPECT_EQ(GetClipRgn(window.Dc(), after), 0);
    DeleteObject(after);
}

TEST_F(MapDrawTargetTest, LargerClientAreaMakesASurfaceOfExactlyItsSize) {
    PaintOnce();
    // A reference into the parameters, so it shows the surface of each later paint too.
    const MapRenderRecord& record = *parameters->GetRenderRecord();
    ASSERT_FALSE(record.surface.IsEmpty());
    // This second pointer keeps the old surface alive, so a new one cannot turn up at the same
    // address and pass for it.
    const DibSurfacePtr first = record.surface;
    const RECT smaller{0, 0, 100, 60};
    PaintOnce(0, &smaller);
    EXPECT_EQ(record.surface.get(), first.get()); // kept while large enough
    struct Case {
        RECT rect;
        int width;
        int height;
    };
    // The surface pads its rows to 4 pixels; its rectangle is the client size.
    const Case cases[] = {{{0, 0, 121, 80}, 121, 80}, {{0, 0, 100, 90}, 100, 90}};
    // 121 by 80 is one column wider than the 120 by 80 surface, so a new one is made. The next
    // case, 100 by 90, is narrower than that but 10 rows higher, and its surface takes 100 by 90
    // and not the larger of both widths.
    for (const Case& c : cases) {
        const DibSurfacePtr before = record.surface;
        PaintOnce(0, &c.rect);
        ASSERT_FALSE(record.surface.IsEmpty());
        EXPECT_NE(record.surface.get(), before.get());
        EXPECT_TRUE(SameRect(record.surface->GetRect(), RECT{0, 0, c.width, c.height}));
        EXPECT_EQ(record.surface->GetHeight(), c.height);
    }
}

TEST_F(MapDrawTargetTest, NamesNeedANameSourceAndTheirSwitches) {
    auto target =
        CreateMapDrawTarget(parameters, window.Dc(), nullptr, client, projection, nullptr, 0);
    ASSERT_NE(target, nullptr);
    const ScreenPoint line[] = {{0, 0}, {5000, 0}};
    EXPECT_EQ(target->PlacePointLabel(1, ScreenPoint{100, 100}, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(target->PlaceLineLabel(1, line, 2, 0), 0);
    EXPECT_EQ(target->DrawRoadNumber(1, line, 2, 49, 1), 0);
}

} // namespace

namespace {

// What the compositor relays of the draw target's events, in order.
class CompositorRecorder {
public:
    explicit CompositorRecorder(MapViewCompositor& compositor) {
        compositor.ZoomAnimationStart()->connect(this, &CompositorRecorder::OnZoom);
        compositor.ZoomAnimationStop()->connect(this, &CompositorRecorder::OnZoomStop);
        compositor.PanAnimationStart()->connect(this, &CompositorRecorder::OnPan);
        compositor.PanAnimationStop()->connect(this, &CompositorRecorder::OnPanStop);
        compositor.ZoomTargetRect()->connect(this, &CompositorRecorder::OnArea);
    }
    void OnZoom() { calls.push_back("zoom"); }
    void OnZoomStop() { calls.push_back("zoom stop"); }
    void OnPan(const POINT* offset) {
        calls.push_back("pan " + std::to_string(offset->x) + "," + std::to_string(offset->y));
    }
    void OnPanStop() { calls.push_back("pan stop"); }
    // Copies the rectangle during the call, as the checks come after the target is gone.
    void OnArea(const GeoRect* rect) {
        calls.push_back("area");
        area = *rect;
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    std::vector<std::string> calls;
    GeoRect area{0, 0, 0, 0};

private:
    vexo::ConnectionList connections_;
};

} // namespace

// Each case changes the projection, runs one paint and compares the calls after the target's
// destruction, so that those from its end are included. The cases share one set of parameters and
// must keep their order: "zoom in" goes from scale 10 to 5 and the later zoom back to 10. With
// notices on, both stop calls come even where nothing was started, while the area is reported with
// or without them.
TEST(MapDrawTargetEventsTest, TheListenerHearsOfZoomsPansAndTheVisibleArea) {
    platform::SetScreenSize(120, 80);
    MapWindow window;
    const RECT rect{0, 0, 120, 80};
    ASSERT_TRUE(window.Create(nullptr, &rect, WS_POPUP, 0));
    MapViewCompositor compositor(window.GetHwnd(), window.GetFrontView(), nullptr, 0, nullptr);
    CompositorRecorder recorder(compositor);
    test_support::DibSurface dc{120, 80, test_support::DibSurface::Format::Rgb565};
    LinearProjection projection{GeoRect{13000000, 52000000, 14000000, 53000000}};
    projection.SetViewport(120, 80);
    projection.SetCenter(GeoPoint{13500000, 52500000});
    projection.SetScale(10.0);
    MapViewParametersPtr parameters{new MapViewParameters()};
    struct Case {
        const char* what;
        std::uint8_t notifyZoom, notifyPan;
        std::function<void()> change;
        std::vector<std::string> calls;
    };
    // A pan of 20 pixels to the east: the picture moves 20 pixels to the west.
    const auto panEast = [&] {
        // The centre pixel is (60, 40) and screen points are in hundredths of a pixel, so (8000,
        // 4000) lies 20 pixels to its right. Making it the new centre shifts the picture by -20,
        // hence "pan -20,0".
        projection.SetCenter(projection.ScreenToGeo(ScreenPoint{(60 + 20) * 100, 40 * 100}));
    };
    const Case cases[] = {
        {"first paint", 1, 1, [] {}, {"area", "zoom stop", "pan stop"}},
        {"zoom in",
         1,
         1,
         [&] { projection.SetScale(5.0); },
         {"zoom", "area", "zoom stop", "pan stop"}},
        {"pan", 1, 1, panEast, {"pan -20,0", "area", "zoom stop", "pan stop"}},
        {"zoom without notices", 0, 0, [&] { projection.SetScale(10.0); }, {"area"}},
        {"pan without notices", 0, 0, panEast, {"area"}},
    };
    for (const Case& c : cases) {
        parameters->notifyZoom = c.notifyZoom;
        parameters->notifyPan = c.notifyPan;
        c.change();
        recorder.calls.clear();
        {
            auto target = CreateMapDrawTarget(parameters, dc.Dc(), nullptr, RECT{0, 0, 120, 80},
                                              projection, &compositor, 0);
            ASSERT_NE(target, nullptr);
        }
        EXPECT_EQ(recorder.calls, c.calls) << c.what;
        const MapRenderRecord& record = *parameters->GetRenderRecord();
        // Corners 0 and 2 are opposite ones, so together they give the whole rectangle.
        EXPECT_EQ(recorder.area.x0, record.snapshotCorners[0].x) << c.what;
        EXPECT_EQ(recorder.area.y0, record.snapshotCorners[0].y) << c.what;
        EXPECT_EQ(recorder.area.x1, record.snapshotCorners[2].x) << c.what;
        EXPECT_EQ(recorder.area.y1, record.snapshotCorners[2].y) << c.what;
    }
    // Without a listener nothing is told, and pans are not noticed for one.
    recorder.calls.clear();
    // The switch is on and the view moves, so the missing listener is what keeps panNotify at 0.
    parameters->notifyPan = 1;
    panEast();
    {
        auto target = CreateMapDrawTarget(parameters, dc.Dc(), nullptr, RECT{0, 0, 120, 80},
                                          projection, nullptr, 0);
    }
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(parameters->GetRenderRecord()->panNotify, 0);
}
