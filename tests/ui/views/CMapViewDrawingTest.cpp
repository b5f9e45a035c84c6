// What the map view draws over the map, headless into DIB surfaces: the numbered route flags
// by day and by night (a target off screen gets none, the others keep their numbers), the
// crosshair of scroll mode, also handed to the map's animation stages through WM_USER+25,
// and the record handed to the companion library with the screen copy it may draw into.
// After an intended drawing change:
//     RUVATO_UPDATE_GOLDEN=1 build/tests/tests_ui_views --gtest_filter='CMapViewDrawing*'

#include "maprender/MapViewTransform.h"
#include "maprender/MapZoomer.h"
#include "maprender/StageRequest.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/TargetImpl.h"
#include "platform/modules/Commod02Library.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/maprender/FlatTestProjection.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/DibSurface.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/ui/views/MapViewBed.h"
#include "ui/controls/CLayoutResolution.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using test_support::DibSurface;
using test_support::MapViewBed;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr COLORREF kGround = RGB(230, 230, 216);

std::string Golden(const char* name) {
    return (test_support::SourceTreePath("tests/ui/views/golden") / name).string();
}

::testing::AssertionResult MatchesGolden(const char* name, const DibSurface& surface) {
    return test_support::MatchesGolden(
        Golden(name), surface.Width(), surface.Height(),
        [&](int x, int y) { return static_cast<std::uint16_t>(surface.Raw(x, y)); });
}

// The colour as the RGB565 surface keeps it.
COLORREF As565(COLORREF colour) {
    DibSurface one(1, 1, DibSurface::Format::Rgb565);
    SetPixel(one.Dc(), 0, 0, colour);
    return one.Pixel(0, 0);
}

template <typename T> T At(const Commod02::PaintRecordBytes& record, std::size_t offset) {
    T value{};
    std::memcpy(&value, record.bytes + offset, sizeof value);
    return value;
}

class CMapViewDrawingTest : public ::testing::Test {
protected:
    CMapView& View() { return bed.View(); }
    test_support::FlatMapControl& Map() { return bed.Map(); }

    MapViewBed bed;
    DibSurface surface{kWidth, kHeight, DibSurface::Format::Rgb565};
};

RUVATO_THREADED_SUITE(CMapViewDrawingTest);

TEST_F(CMapViewDrawingTest, RouteFlagsStandOnTheirTargetsByDay) {
    const POINT places[] = {{40, 200}, {130, 120}, {230, 70}};
    for (const POINT& p : places)
        bed.AddRouteTarget(Map().At(p.x, p.y));
    surface.Fill(kGround);
    View().OnMapPaint(surface.Dc());
    EXPECT_TRUE(MatchesGolden("MapFlagsDay.png", surface));
    // Each flag's lower-left corner stands on its target: the pole there, nothing below.
    for (const POINT& p : places) {
        EXPECT_NE(surface.Pixel(p.x, p.y - 1), As565(kGround)) << p.x;
        EXPECT_EQ(surface.Pixel(p.x, p.y), As565(kGround)) << p.x;
        EXPECT_EQ(surface.Pixel(p.x - 1, p.y - 1), As565(kGround)) << p.x;
    }
}

TEST_F(CMapViewDrawingTest, ATargetOffScreenGetsNoFlagAndTheOthersKeepTheirNumbersByNight) {
    Map().night = true;
    bed.AddRouteTarget(Map().At(40, 200));
    bed.AddRouteTarget(Map().At(400, 120)); // east of the screen
    bed.AddRouteTarget(Map().At(130, 120));
    bed.AddRouteTarget(Map().At(230, 70));
    surface.Fill(kGround);
    View().OnMapPaint(surface.Dc());
    // Flags 1, 3 and 4, black numbers outlined in white.
    EXPECT_TRUE(MatchesGolden("MapFlagsNight.png", surface));
}

TEST_F(CMapViewDrawingTest, WithoutARouteNothingIsDrawn) {
    surface.Fill(kGround);
    View().OnMapPaint(surface.Dc());
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            ASSERT_EQ(surface.Pixel(x, y), As565(kGround)) << x << "," << y;
}

TEST_F(CMapViewDrawingTest, TheSidebarShowsOnlyInFollowModeWithTheToolsOpen) {
    // A red 6 x 4 sidebar whose first pixel is magenta, the transparent colour.
    auto sidebar = std::make_shared<SkinBitmap>();
    sidebar->bitmap = CreateBitmap(6, 4, 1, 32, nullptr);
    sidebar->width = 6;
    sidebar->height = 4;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, sidebar->bitmap);
    const RECT all{0, 0, 6, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    SetPixel(dc, 0, 0, RGB(255, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    View().m_sidebarBitmap = sidebar;
    struct Case {
        std::uint8_t mode;
        std::uint8_t toolsClosed;
        bool shown;
    };
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        g_scrollMode = c.mode;
        View().m_toolsClosed = c.toolsClosed;
        surface.Fill(kGround);
        View().OnMapPaint(surface.Dc());
        // At (182, 2) on the screen, unscaled.
        EXPECT_EQ(surface.Pixel(183, 3), As565(c.shown ? RGB(255, 0, 0) : kGround))
            << int{c.mode} << int{c.toolsClosed};
        EXPECT_EQ(surface.Pixel(187, 5), As565(c.shown ? RGB(255, 0, 0) : kGround));
        EXPECT_EQ(surface.Pixel(182, 2), As565(kGround)) << "transparent";
        EXPECT_EQ(surface.Pixel(188, 3), As565(kGround));
    }
    View().m_toolsClosed = 0;
}

TEST_F(CMapViewDrawingTest, TheCrosshairShowsOnlyInScrollModeWithItsGapOnTheReferencePoint) {
    surface.Fill(kGround);
    g_scrollMode = 0;
    PaintCrosshair(surface.Dc());
    for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(surface.Pixel(x, 139), As565(kGround)) << x;

    g_scrollMode = 1;
    View().OnMapPaintCrosshair(surface.Dc());
    EXPECT_TRUE(MatchesGolden("MapCrosshair.png", surface));
    // The gap: 15 pixels either side of x 160 and 10 above and below y 139, each bar framed
    // black and filled white.
    const COLORREF ground = As565(kGround), black = As565(RGB(0, 0, 0)),
                   white = As565(RGB(255, 255, 255));
    EXPECT_EQ(surface.Pixel(143, 139), white);
    EXPECT_EQ(surface.Pixel(144, 139), black);
    for (int x = 145; x < 175; ++x)
        EXPECT_EQ(surface.Pixel(x, 139), ground) << x;
    EXPECT_EQ(surface.Pixel(175, 139), black);
    EXPECT_EQ(surface.Pixel(176, 139), white);
    EXPECT_EQ(surface.Pixel(159, 127), white);
    EXPECT_EQ(surface.Pixel(159, 128), black);
    for (int y = 129; y < 149; ++y)
        EXPECT_EQ(surface.Pixel(159, y), ground) << y;
    EXPECT_EQ(surface.Pixel(159, 149), black);
    EXPECT_EQ(surface.Pixel(159, 150), white);
}

TEST_F(CMapViewDrawingTest, TheAnimationStagesGetTheCrosshairThroughTheOverlayRequest) {
    StageOverlay overlay = nullptr;
    SendMessageW(View().GetSafeHwnd(), StageOverlayRequest, reinterpret_cast<WPARAM>(&overlay), 0);
    ASSERT_EQ(overlay, &PaintCrosshair);
    // A zoom frame in scroll mode carries the crosshair.
    g_scrollMode = 1;
    surface.Fill(kGround);
    overlay(surface.Dc());
    EXPECT_TRUE(MatchesGolden("MapCrosshair.png", surface));
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CMapViewDrawingTest, AZoomOfTheMapWindowDrawsTheCrosshairOnItsFrames) {
    // A map window in the view, zoomed in by the map's zoom stage in scroll mode.
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = PlainWindowProc;
    wndClass.lpszClassName = L"ZoomedMapWindow";
    RegisterClassW(&wndClass);
    HWND window = CreateWindowExW(0, L"ZoomedMapWindow", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                                  View().GetSafeHwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MapViewTransform transform(GeoRect{0, 0, 20000, 20000});
    transform.SetProjection(std::make_unique<FlatTestProjection>(200, 200));
    DibSurface image(200, 200, DibSurface::Format::Rgb565);
    image.Fill(kGround);
    g_scrollMode = 1;
    {
        MapZoomer zoomer(window, transform);
        zoomer.SetRequestHandler([&](StageRequest& request) {
            request.image = image.Dc();
            request.background = kGround;
        });
        zoomer.SetTarget(GeoRect{4000, 4000, 16000, 16000});
        ASSERT_TRUE(zoomer.Start());
        zoomer.Stop();
    }
    // The last frame on the window: the left and top bars end at the gap round (160, 139).
    HDC dc = GetDC(window);
    EXPECT_EQ(GetPixel(dc, 143, 139), As565(RGB(255, 255, 255)));
    EXPECT_EQ(GetPixel(dc, 144, 139), As565(RGB(0, 0, 0)));
    EXPECT_EQ(GetPixel(dc, 150, 139), As565(kGround));
    EXPECT_EQ(GetPixel(dc, 159, 127), As565(RGB(255, 255, 255)));
    EXPECT_EQ(GetPixel(dc, 159, 128), As565(RGB(0, 0, 0)));
    EXPECT_EQ(GetPixel(dc, 159, 135), As565(kGround));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

class CMapViewCompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetCommod02Calls();
        ASSERT_TRUE(bed.Document().IsCompanionBound());
    }
    void TearDown() override {
        platform::SetCommod02Painter(nullptr);
        platform::ResetCommod02Calls();
    }
    CMapView& View() { return bed.View(); }
    test_support::FlatMapControl& Map() { return bed.Map(); }

    MapViewBed bed{true};
    DibSurface surface{kWidth, kHeight, DibSurface::Format::Rgb565};
};

RUVATO_THREADED_SUITE(CMapViewCompanionTest);

TEST_F(CMapViewCompanionTest, TheLibraryGetsTheRecordAndDrawsIntoTheScreenCopy) {
    ASSERT_NE(View().m_screenBitmap, nullptr) << "made by ApplySkin";
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    RECT client{};
    View().GetClientRect(&client);
    struct Case {
        bool view3D;
        std::int32_t horizon;
        LONG top; // of the upper corners
    };
    // In 3D the upper corners lie five pixels below the horizon; a negative horizon is 0.
    const Case cases[] = {{true, 40, 45}, {false, 0, 0}, {true, -3, 5}};
    for (const Case& c : cases) {
        Map().view3D = c.view3D;
        Map().horizon = c.horizon;
        surface.Fill(kGround);
        HDC seen = nullptr;
        platform::SetCommod02Painter([&seen](HDC dc) {
            seen = dc;
            SetPixel(dc, 5, 6, RGB(0, 0, 255));
        });
        const int before = platform::GetCommod02Calls().paint;
        View().OnMapPaint(surface.Dc());
        ASSERT_EQ(platform::GetCommod02Calls().paint, before + 1) << c.top;
        // The library drew into a copy of the screen, which went back onto the screen.
        EXPECT_NE(seen, nullptr);
        EXPECT_NE(seen, surface.Dc());
        EXPECT_EQ(surface.Pixel(5, 6), As565(RGB(0, 0, 255))) << c.top;
        EXPECT_EQ(surface.Pixel(6, 6), As565(kGround)) << c.top;

        const Commod02::PaintRecordBytes record = platform::GetCommod02LastPaintRecord();
        EXPECT_NE(At<std::uint32_t>(record, 0), 0u);
        EXPECT_EQ(At<std::int32_t>(record, 4), resolution.GetScreenWidth());
        EXPECT_EQ(At<std::int32_t>(record, 8), resolution.GetScreenHeight());
        const GeoPointF upperLeft = Map().screenToGeo(POINT{client.left, client.top + c.top});
        const GeoPointF upperRight = Map().screenToGeo(POINT{client.right, client.top + c.top});
        const GeoPointF lowerRight = Map().screenToGeo(POINT{client.right, client.bottom});
        EXPECT_EQ(At<double>(record, 16), upperLeft.x) << c.top;
        EXPECT_EQ(At<double>(record, 24), upperLeft.y) << c.top;
        EXPECT_EQ(At<double>(record, 32), upperRight.x) << c.top;
        EXPECT_EQ(At<double>(record, 40), upperRight.y) << c.top;
        EXPECT_EQ(At<double>(record, 48), lowerRight.x) << c.top;
        EXPECT_EQ(At<double>(record, 56), lowerRight.y) << c.top;
        EXPECT_EQ(record.bytes[108], c.view3D ? 1 : 0);
        // No GPS fix came: the fix fields are zero, as is every byte the view never writes.
        for (std::size_t i = 0; i < Commod02::kPaintRecordSize; ++i) {
            const bool written = i < 12 || (i >= 16 && i < 64) || i == 108;
            if (!written) {
                ASSERT_EQ(record.bytes[i], 0) << i;
            }
        }
    }
}

// The first advice may come kilometres later: until then the route information panes show the
// calculated route, as an advice at its start would (a stop 1200 m and 90 s away, then a leg of
// 900 m to the destination).
TEST_F(CMapViewDrawingTest, StartingTheNavigationShowsTheCalculatedRouteInThePanes) {
    const std::pair<std::int32_t, std::int32_t> legs[] = {{1200, 90}, {900, 60}};
    vexo::IntfPtr<RouteManagerImpl> route = bed.Document().GetRouteManager();
    for (std::size_t i = 0; i < 2; ++i)
        route->addTarget(TargetImpl::Make(nullptr));
    for (std::size_t i = 0; i < 2; ++i) {
        TargetHandle added; // the route holds a copy
        ASSERT_TRUE(route->getTarget(added, i));
        added->setRouteResult(RouteResult(RouteResult::kCalculated, RoutePtr(), legs[i].first,
                                          legs[i].second, RoutePointPtr(), RoutePointPtr()),
                              0);
    }
    View().OnUpdate(nullptr, 5, nullptr); // the view takes the document's route
    View().SendMessage(CMapView::kNavigationState, 0);
    const std::wstring next = View().m_nextInfo.GetDistanceText();
    const std::wstring whole = View().m_routeInfo.GetDistanceText();
    const std::wstring arrival = View().m_routeInfo.GetArrivalText();
    AdviceSentence::Fields fields;
    fields.stopDistance = 1200;
    fields.stopTime = 90;
    View().OnNewAdvice(AdviceSentencePtr(new AdviceSentence(std::move(fields))));
    EXPECT_EQ(View().m_nextInfo.GetDistanceText(), next);
    EXPECT_EQ(View().m_routeInfo.GetDistanceText(), whole);
    EXPECT_EQ(View().m_routeInfo.GetArrivalText(), arrival);
    EXPECT_NE(next, whole);
}

} // namespace
