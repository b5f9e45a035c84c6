#include "maprender/MapWindowHost.h"

#include "framework/core/ConnectionList.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/ViewChangeClassification.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const GeoRectF kWorld{10.0f, 46.0f, 12.0f, 50.0f};

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// A map drawer that paints the target white and records what each drawing saw.
class RecordingMapDrawer : public IMapDrawer {
public:
    struct Call {
        std::int32_t changeCode;
        float scale;
        std::int32_t tilt;
        std::uint32_t beginDraw;
        bool hasSurface;
    };

    const wchar_t* GetVersion() override { return L"test"; }
    IErrorInfo* GetLastModuleError() override { return GetThreadErrorInfo(); }
    bool OpenMap(const wchar_t*, std::uint32_t) override { return loaded; }
    bool IsMapLoaded() override { return loaded; }
    void CloseMap() override { loaded = false; }
    bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* drawCallback) override {
        IMapDrawCallback& callback = *drawCallback;
        const std::uint32_t begin = callback.BeginDraw(target);
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(target.GetDeviceContext(), &target.GetClientRect(), white);
        calls.push_back(Call{target.GetChangeCode(), scale, target.GetProjection().GetTilt(), begin,
                             target.GetScreen() != nullptr});
        callback.EndDraw(target);
        target.FinishDrawing();
        if (failuresLeft > 0) {
            --failuresLeft;
            return false;
        }
        return true;
    }
    MapObjectPtr FindNearestObject(const GeoRectF&, float, std::uint32_t) override { return {}; }
    MapDatasetPtr GetRetrievalEngine(float, float*) override { return {}; }
    const wchar_t* GetStyleName(float, bool) override { return nullptr; }
    bool WasDrawAborted() override { return aborted; }
    bool GetMapBounds(GeoRectF& bounds) override {
        bounds = kWorld;
        return loaded;
    }
    bool SetNightMode(float, bool night) override {
        nights.push_back(night);
        return true;
    }
    std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points, std::uint32_t) override {
        overlayPoints = points;
        return 1;
    }
    std::int32_t DrawOverlayObjects(const std::uint32_t*, std::uint32_t count, std::uint32_t,
                                    std::uint32_t) override {
        return static_cast<std::int32_t>(count);
    }
    bool GetMapObject(std::uint32_t, OverlayDrawObject&) override { return false; }

    bool loaded = true;
    bool aborted = false;
    int failuresLeft = 0;
    std::vector<Call> calls;
    std::vector<bool> nights;
    std::vector<GeoPoint> overlayPoints;
};

class MapWindowHostTest : public testing::Test {
protected:
    void SetUp() override {
        platform::SetScreenSize(240, 320);
        const RECT rect{0, 0, 240, 320};
        ASSERT_TRUE(host.Create(nullptr, &rect, WS_POPUP | WS_VISIBLE, 0));
        host.SetWorldExtent(kWorld);
        Pump();
        // New view parameters: the next paint is their first.
        drawer = std::make_shared<RecordingMapDrawer>();
        ASSERT_TRUE(host.SetMapDrawer(drawer));
    }
    void TearDown() override { Pump(); }
    void Paint() {
        host.Invalidate();
        Pump();
    }
    bool HasUpdateArea() {
        RECT update{};
        return GetUpdateRect(host.GetHwnd(), &update, FALSE) != FALSE;
    }
    COLORREF ScreenPixel(int x, int y) {
        HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return colour;
    }

    MapWindowHost host;
    std::shared_ptr<RecordingMapDrawer> drawer;
};

TEST_F(MapWindowHostTest, PaintsClassifyTheChangeOfTheView) {
    Paint();
    Paint();
    ASSERT_EQ(drawer->calls.size(), 2u);
    // The first paint of new view parameters, then nothing changed.
    EXPECT_EQ(drawer->calls[0].changeCode, ViewChange::kFirstPaint);
    EXPECT_EQ(drawer->calls[1].changeCode, ViewChange::kUnchanged);
    EXPECT_TRUE(drawer->calls[0].hasSurface);
    EXPECT_FLOAT_EQ(drawer->calls[0].scale, static_cast<float>(host.MapWindow::GetScale()));

    struct Case {
        const char* what;
        void (*change)(MapWindowHost&);
        std::int32_t code;
    };
    const Case cases[] = {
        // Without a compositor listening for pans an aligned pan is told as a plain pan.
        {"pan", [](MapWindowHost& h) { h.ScrollRight(); }, ViewChange::kPan},
        {"zoom in", [](MapWindowHost& h) { h.ZoomIn(); }, ViewChange::kZoomIn},
        {"zoom out", [](MapWindowHost& h) { h.ZoomOut(); }, ViewChange::kZoomOut},
        {"tilt",
         [](MapWindowHost& h) {
             PerspectiveSettings tilted = h.GetPerspectiveSettings();
             tilted.enabled = 1;
             tilted.tilt = 30;
             h.SetPerspectiveSettings(tilted);
         },
         ViewChange::kOther},
    };
    for (const Case& c : cases) {
        drawer->calls.clear();
        c.change(host);
        Pump();
        Paint();
        ASSERT_FALSE(drawer->calls.empty()) << c.what;
        EXPECT_EQ(drawer->calls.front().changeCode, c.code) << c.what;
    }
    EXPECT_EQ(drawer->calls.front().tilt, 30);
}

TEST_F(MapWindowHostTest, TiltedPaintSetsTheCameraAndDrawsTheSky) {
    Paint();
    const COLORREF flatTop = ScreenPixel(120, 1);
    EXPECT_EQ(flatTop, RGB(248, 252, 248)); // the drawer's white
    PerspectiveSettings tilted = host.GetPerspectiveSettings();
    tilted.enabled = 1;
    tilted.tilt = 70;
    host.SetPerspectiveSettings(tilted);
    Pump();
    Paint();
    MapProjection* projection = host.MapWindow::LockProjection();
    ASSERT_NE(projection, nullptr);
    const std::int32_t horizon = projection->GetHorizonRow();
    host.MapWindow::UnlockProjection(false);
    ASSERT_GT(horizon, 1);
    const MapRenderRecord& record = *host.GetViewParameters()->GetRenderRecord();
    bool matrixSet = false;
    for (std::int32_t value : record.perspectiveMatrix)
        matrixSet = matrixSet || value != 0;
    EXPECT_TRUE(matrixSet);
    // The sky above the horizon is blue, the map below it stays the drawer's white.
    const COLORREF sky = ScreenPixel(120, 1);
    EXPECT_GT(GetBValue(sky), GetRValue(sky));
    EXPECT_EQ(ScreenPixel(120, 318), RGB(248, 252, 248));
}

TEST_F(MapWindowHostTest, CompassRoseIsDrawnAtTheBottomRightCorner) {
    host.GetViewParameters()->showCompass = 1;
    Paint();
    // The ring's centre lies 75 px inside the corner; its left point at radius 70.
    int dark = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            dark += ScreenPixel(240 - 75 - 70 + dx, 320 - 75 + dy) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(dark, 0);
    // Far from the rose the map is untouched.
    EXPECT_EQ(ScreenPixel(10, 10), RGB(248, 252, 248));
}

TEST_F(MapWindowHostTest, OnlyAnAbortedDrawingAsksForAnotherPaint) {
    struct Case {
        bool aborted;
        std::size_t drawings;
        bool pending;
    };
    // A drawing that cannot succeed (no level or dataset for the scale) must not repaint
    // forever; one stopped by input is drawn again.
    const Case cases[] = {{false, 1u, false}, {true, 2u, false}};
    for (const Case& c : cases) {
        drawer->calls.clear();
        drawer->aborted = c.aborted;
        drawer->failuresLeft = 1;
        Paint();
        EXPECT_EQ(drawer->calls.size(), c.drawings) << c.aborted;
        EXPECT_EQ(HasUpdateArea(), c.pending) << c.aborted;
    }
}

TEST_F(MapWindowHostTest, WithoutALoadedMapThePaintIsWhiteAndNothingIsDrawn) {
    drawer->loaded = false;
    HDC screen = GetDC(nullptr);
    const RECT all{0, 0, 240, 320};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, screen);
    Paint();
    EXPECT_TRUE(drawer->calls.empty());
    EXPECT_EQ(ScreenPixel(100, 100), RGB(248, 252, 248));
    EXPECT_EQ(host.SetNightMode(true), 0);
    EXPECT_TRUE(drawer->nights.empty());
    EXPECT_EQ(host.DrawOverlayObjects({1, 2}, 0, 0), 0);
}

TEST_F(MapWindowHostTest, NightModeForcesOneFullRedraw) {
    Paint();
    EXPECT_EQ(host.SetNightMode(true), 1);
    EXPECT_EQ(drawer->nights, std::vector<bool>{true});
    Paint();
    Paint();
    ASSERT_EQ(drawer->calls.size(), 3u);
    EXPECT_EQ(drawer->calls[1].changeCode, ViewChange::kOther);
    EXPECT_EQ(drawer->calls[2].changeCode, ViewChange::kUnchanged);
    EXPECT_EQ(host.GetForceFullRedraw(), 0);
}

class BeginDrawSubscriber {
public:
    void OnBeginDraw(std::pair<HDC, DWORD*> args) { *args.second |= 0x10; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    vexo::ConnectionList connections_;
};

TEST_F(MapWindowHostTest, BeginDrawAnswersTwoUnlessASubscriberChangesIt) {
    Paint();
    ASSERT_EQ(drawer->calls.size(), 1u);
    EXPECT_EQ(drawer->calls[0].beginDraw, MapWindowHost::kBeginDrawDefault);
    BeginDrawSubscriber subscriber;
    host.GetBeginDrawList().connect(&subscriber, &BeginDrawSubscriber::OnBeginDraw);
    Paint();
    host.GetBeginDrawList().disconnect(&subscriber);
    ASSERT_EQ(drawer->calls.size(), 2u);
    EXPECT_EQ(drawer->calls[1].beginDraw, MapWindowHost::kBeginDrawDefault | 0x10);
}

TEST_F(MapWindowHostTest, OverlayPolylinesReachTheDrawerInMicroDegrees) {
    host.SetOverlayPolyline(7, {GeoPointF{11.5f, 48.25f}});
    ASSERT_EQ(drawer->overlayPoints.size(), 1u);
    EXPECT_EQ(drawer->overlayPoints[0].x, 11500000);
    EXPECT_EQ(drawer->overlayPoints[0].y, 48250000);
}

} // namespace
