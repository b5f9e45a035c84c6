#include "maprender/PerspectiveCamera.h"

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/LinearProjection.h"
#include "maprender/PerspectiveProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<MapProjection> View(std::int32_t width, std::int32_t height, std::int32_t tilt) {
    auto flat = std::make_unique<LinearProjection>(GeoRect{0, 0, 20000000, 60000000});
    flat->SetScale(10.0);
    flat->SetCenter(GeoPoint{11000000, 48000000});
    flat->SetViewport(width, height);
    if (tilt == 0)
        return flat;
    auto tilted = std::make_unique<PerspectiveProjection>(std::move(flat));
    EXPECT_TRUE(tilted->SetTilt(tilt));
    return tilted;
}

double Degrees(eGML_Fixed value) {
    return value / 65536.0;
}

// A white surface of the viewport's size, its screen locked and unclipped for drawing.
struct Surface {
    Surface(int width, int height) {
        CreateDibSurface(surface, nullptr, width, height);
        EXPECT_TRUE(surface);
        const RECT all{0, 0, width, height};
        FillRect(surface->GetMemoryDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        screen().SetClipRect(0, 0, width, height);
        screen().Lock();
    }
    ~Surface() { screen().Unlock(); }
    eGML_Screen& screen() { return *surface->GetScreen(); }
    COLORREF Pixel(int x, int y) { return GetPixel(surface->GetMemoryDC(), x, y); }
    DibSurfacePtr surface;
};

TEST(PerspectiveCameraTest, FlatViewUsesTheDistance200AndAnUprightCamera) {
    Surface surface(239, 320);
    MapRenderRecord record;
    auto view = View(239, 320, 0);
    SetUpPerspectiveCamera(*view, surface.screen(), record);
    eGML_Screen& screen = surface.screen();
    // halfW = 120: 2 x atan(120 / 200) is about 61.93 degrees.
    EXPECT_NEAR(Degrees(screen.fov), 2.0 * std::atan(120.0 / 200.0) * 180.0 / M_PI, 0.05);
    EXPECT_EQ(screen.nearZ, 10 * eGML_FixedOne);
    EXPECT_EQ(screen.farZ, 2000 * eGML_FixedOne);
    const auto projectionScale =
        static_cast<eGML_Fixed>(screen.renderStates.GetState(eGML_RenderStates::ProjectionScaleX));
    EXPECT_EQ(projectionScale, eGML_FixedMul(screen.nearZ, screen.projection.m[0][0]));
    EXPECT_GT(projectionScale, 0);
    // No tilt: the identity, and the camera over the viewport's corner at the near scale.
    EXPECT_EQ(record.perspectiveMatrix[0], eGML_FixedOne);
    EXPECT_EQ(record.perspectiveMatrix[4], eGML_FixedOne);
    EXPECT_EQ(record.perspectiveMatrix[8], eGML_FixedOne);
    EXPECT_EQ(record.perspectiveMatrix[1], 0);
    EXPECT_EQ(record.cameraPosition[0], -120 * eGML_FixedOne);
    EXPECT_EQ(record.cameraPosition[1], -160 * eGML_FixedOne);
    EXPECT_EQ(record.cameraPosition[2], projectionScale);
}

TEST(PerspectiveCameraTest, TiltTurnsTheCameraAboutTheXAxis) {
    Surface surface(240, 320);
    MapRenderRecord record;
    auto view = View(240, 320, 30);
    SetUpPerspectiveCamera(*view, surface.screen(), record);
    const double angle = -30.0 * M_PI / 180.0;
    EXPECT_EQ(record.perspectiveMatrix[0], eGML_FixedOne);
    EXPECT_NEAR(record.perspectiveMatrix[4] / 65536.0, std::cos(angle), 0.01);
    EXPECT_NEAR(std::fabs(record.perspectiveMatrix[5] / 65536.0), std::fabs(std::sin(angle)), 0.01);
    EXPECT_NE(record.cameraPosition[2],
              surface.screen().renderStates.GetState(eGML_RenderStates::ProjectionScaleX));
    const auto* tilted = static_cast<const PerspectiveProjection*>(view.get());
    const double distance = std::floor(tilted->GetViewerDistance());
    EXPECT_NEAR(Degrees(surface.screen().fov), 2.0 * std::atan(120.5 / distance) * 180.0 / M_PI,
                0.5);
}

// A view tilted until its horizon comes down into the viewport.
std::unique_ptr<MapProjection> SkyView() {
    for (std::int32_t tilt = 30; tilt <= 89; ++tilt) {
        auto view = View(240, 320, tilt);
        if (view->GetHorizonRow() > 10)
            return view;
    }
    return nullptr;
}

TEST(PerspectiveCameraTest, SkyRunsFromDarkToPaleBlueDownToTheHorizon) {
    auto view = SkyView();
    ASSERT_NE(view, nullptr);
    const std::int32_t horizon = view->GetHorizonRow();
    struct Case {
        bool day;
        COLORREF top;
        COLORREF bottom;
    };
    // As RGB565 keeps them: 204 -> 200, 190 -> 184 (red) and 188 (green), 255 -> 248.
    for (const Case& c : {Case{true, RGB(0, 0, 200), RGB(184, 188, 248)},
                          Case{false, RGB(0, 0, 48), RGB(0, 0, 144)}}) {
        Surface surface(240, 320);
        PaintSkyGradient(*view, surface.screen(), 240, c.day);
        EXPECT_EQ(surface.Pixel(10, 0), c.top) << c.day;
        EXPECT_EQ(surface.Pixel(200, horizon), c.bottom) << c.day;
        EXPECT_EQ(surface.Pixel(100, horizon + 2), RGB(248, 252, 248)) << c.day;
    }
}

TEST(PerspectiveCameraTest, FlatViewPaintsNoSky) {
    Surface surface(240, 320);
    auto view = View(240, 320, 0);
    PaintSkyGradient(*view, surface.screen(), 240, true);
    EXPECT_EQ(surface.Pixel(10, 0), RGB(248, 252, 248));
}

} // namespace
