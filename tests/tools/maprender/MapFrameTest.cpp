// The render tool's frame around a drawer that paints a known picture: the view's
// projection, the day or night style asked before the drawing, the refusals that leave
// the drawer alone, and the PNG file read back.
#include "tools/maprender/MapFrame.h"

#include "mapdata/mapset/MapSet.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/IMapDrawCallback.h"
#include "maprender/IMapDrawer.h"
#include "maprender/LabelFontSet.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/MapSetDrawer.h"
#include "maprender/MapWindowHost.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/user/User.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kLand = RGB(0x40, 0xA0, 0x40);
constexpr COLORREF kRoad = RGB(0xF8, 0x00, 0x00);

// Paints the client area in the land colour and a road row through the centre's screen
// point; records what it was asked.
class PaintingDrawer : public IMapDrawer {
public:
    const wchar_t* GetVersion() override { return L"test"; }
    IErrorInfo* GetLastModuleError() override { return nullptr; }
    bool OpenMap(const wchar_t*, std::uint32_t) override { return false; }
    bool IsMapLoaded() override { return loaded; }
    void CloseMap() override {}
    bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) override {
        ++draws;
        drawScale = scale;
        drawTilt = target.GetProjection().GetTilt();
        horizon = target.GetProjection().GetHorizonRow();
        nightWhenDrawn = night;
        callbackGiven = callback != nullptr;
        HDC dc = target.GetDeviceContext();
        HBRUSH land = CreateSolidBrush(kLand);
        FillRect(dc, &target.GetClientRect(), land);
        DeleteObject(land);
        const ScreenPoint centre =
            target.GetProjection().GeoToScreen(target.GetProjection().GetCenter());
        const RECT road{0, centre.y / 100 - 1, target.GetClientRect().right, centre.y / 100 + 2};
        HBRUSH red = CreateSolidBrush(kRoad);
        FillRect(dc, &road, red);
        DeleteObject(red);
        target.FinishDrawing();
        return drawResult;
    }
    MapObjectPtr FindNearestObject(const GeoRectF&, float, std::uint32_t) override { return {}; }
    MapDatasetPtr GetRetrievalEngine(float, float*) override { return {}; }
    const wchar_t* GetStyleName(float, bool) override { return nullptr; }
    bool WasDrawAborted() override { return false; }
    bool GetMapBounds(GeoRectF& out) override {
        out = bounds;
        return loaded;
    }
    bool SetNightMode(float scale, bool value) override {
        nightScale = scale;
        night = value;
        return true;
    }
    std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>&, std::uint32_t) override {
        return 0;
    }
    std::int32_t DrawOverlayObjects(const std::uint32_t*, std::uint32_t, std::uint32_t,
                                    std::uint32_t) override {
        return 0;
    }
    bool GetMapObject(std::uint32_t, OverlayDrawObject&) override { return false; }

    bool loaded = true;
    bool drawResult = true;
    GeoRectF bounds{13.3f, 52.4f, 13.6f, 52.6f};
    int draws = 0;
    float drawScale = 0;
    std::int32_t drawTilt = -1;
    std::int32_t horizon = -1;
    bool night = false;
    bool nightWhenDrawn = false;
    bool callbackGiven = true;
    float nightScale = 0;
};

std::uint16_t To565(COLORREF c) {
    return static_cast<std::uint16_t>(((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) |
                                      (GetBValue(c) >> 3));
}

MapFrame::View TownView() {
    MapFrame::View view;
    view.centre = GeoPointF{13.43f, 52.506f};
    view.scale = 12.5;
    return view;
}

TEST(MapFrameTest, FlatDayFrameIsDrawnAtTheViewsScaleAndWrittenAsPng) {
    PaintingDrawer drawer;
    MapFrame frame(48, 32);
    ASSERT_EQ(frame.Draw(drawer, TownView()), MapFrame::Result::Drawn);
    EXPECT_EQ(drawer.draws, 1);
    EXPECT_FLOAT_EQ(drawer.drawScale, 12.5f);
    EXPECT_FLOAT_EQ(drawer.nightScale, 12.5f);
    EXPECT_FALSE(drawer.nightWhenDrawn);
    EXPECT_EQ(drawer.drawTilt, 0);
    EXPECT_FALSE(drawer.callbackGiven) << "a frame for a file asks nothing";
    // The land all over, the road through the centre row.
    EXPECT_EQ(frame.Pixel(3, 3), To565(kLand));
    EXPECT_EQ(frame.Pixel(40, 16), To565(kRoad));
    EXPECT_EQ(frame.Pixel(48, 16), 0) << "outside the picture";

    TempDeviceRoot root;
    const std::string path = root.HostPath(L"\\frame.png");
    std::string error;
    ASSERT_TRUE(frame.WritePng(path, error)) << error;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(test_support::ReadPng(path, width, height, rgb));
    ASSERT_EQ(width, 48);
    ASSERT_EQ(height, 32);
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{40, 16}, std::pair{47, 31}}) {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        const std::uint16_t v = frame.Pixel(x, y);
        EXPECT_EQ(p[0] >> 3, v >> 11) << x << "," << y;
        EXPECT_EQ(p[1] >> 2, (v >> 5) & 0x3F) << x << "," << y;
        EXPECT_EQ(p[2] >> 3, v & 0x1F) << x << "," << y;
    }
}

TEST(MapFrameTest, TiltedNightFrameHasItsHorizonAndTheNightStyle) {
    PaintingDrawer drawer;
    MapFrame frame(MapFrame::kDefaultWidth, MapFrame::kDefaultHeight);
    MapFrame::View view = TownView();
    view.tilt = 60;
    view.night = true;
    ASSERT_EQ(frame.Draw(drawer, view), MapFrame::Result::Drawn);
    EXPECT_TRUE(drawer.nightWhenDrawn);
    EXPECT_EQ(drawer.drawTilt, 60);
    // The sky above the horizon, the drawer's land below it.
    ASSERT_GT(drawer.horizon, 0);
    ASSERT_LT(drawer.horizon, MapFrame::kDefaultHeight - 1);
    EXPECT_NE(frame.Pixel(10, 0), To565(kLand));
    EXPECT_EQ(frame.Pixel(10, MapFrame::kDefaultHeight - 1), To565(kLand));
}

TEST(MapFrameTest, RefusalsLeaveTheDrawerAloneOrTellAFailedDrawing) {
    struct Case {
        const char* what;
        bool loaded;
        bool drawResult;
        GeoPointF centre;
        double scale;
        std::int32_t tilt;
        MapFrame::Result expected;
        int draws;
    };
    const Case cases[] = {
        {"no map", false, true, {13.43f, 52.5f}, 10.0, 0, MapFrame::Result::NoMap, 0},
        {"west of the map", true, true, {13.2f, 52.5f}, 10.0, 0, MapFrame::Result::OutsideMap, 0},
        {"north of the map", true, true, {13.43f, 52.7f}, 10.0, 0, MapFrame::Result::OutsideMap, 0},
        {"zero scale", true, true, {13.43f, 52.5f}, 0.0, 0, MapFrame::Result::BadView, 0},
        {"tilt past the limit",
         true,
         true,
         {13.43f, 52.5f},
         10.0,
         85,
         MapFrame::Result::BadView,
         0},
        {"drawer cannot draw",
         true,
         false,
         {13.43f, 52.5f},
         10.0,
         0,
         MapFrame::Result::NotDrawn,
         1},
        {"on the map's edge", true, true, {13.3f, 52.4f}, 10.0, 0, MapFrame::Result::Drawn, 1},
    };
    for (const Case& c : cases) {
        PaintingDrawer drawer;
        drawer.loaded = c.loaded;
        drawer.drawResult = c.drawResult;
        MapFrame frame(32, 24);
        MapFrame::View view;
        view.centre = c.centre;
        view.scale = c.scale;
        view.tilt = c.tilt;
        EXPECT_EQ(frame.Draw(drawer, view), c.expected) << c.what;
        EXPECT_EQ(drawer.draws, c.draws) << c.what;
        EXPECT_STRNE(MapFrame::ResultText(c.expected), "") << c.what;
    }
}

TEST(MapFrameTest, UnwritableFileAndImpossiblePictureAreClearFailures) {
    PaintingDrawer drawer;
    MapFrame frame(16, 16);
    ASSERT_EQ(frame.Draw(drawer, TownView()), MapFrame::Result::Drawn);
    TempDeviceRoot root;
    std::string error;
    EXPECT_FALSE(frame.WritePng(root.HostPath(L"\\no\\such\\folder\\frame.png"), error));
    EXPECT_FALSE(error.empty());

    MapFrame empty(0, 16);
    EXPECT_EQ(empty.Draw(drawer, TownView()), MapFrame::Result::NoPicture);
    error.clear();
    EXPECT_FALSE(empty.WritePng(root.HostPath(L"\\frame.png"), error));
    EXPECT_FALSE(error.empty());
}

// The fixture town written as a map folder with its styles, open in a map set drawer.
class TownMap {
public:
    TownMap() {
        FixtureTown town;
        std::string error;
        EXPECT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter writer(town);
        writer.WriteFolder(root, L"\\Maps\\Town");
        mpl_writer::WriteFixtureStyles(
            root, L"\\Maps\\Town",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        CreateMapSet(mapSet, 1024, &DrawStyleSetFactory::Instance());
        drawer = std::make_shared<MapSetDrawer>(mapSet);
        opened = drawer->OpenMap((L"\\Maps\\Town\\" + writer.LevelFileName()).c_str(), 0);
    }
    ~TownMap() { drawer->CloseMap(); }

    TempDeviceRoot root;
    MapSetPtr mapSet;
    std::shared_ptr<MapSetDrawer> drawer;
    bool opened = false;
};

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

TEST(MapFrameTest, AWindowPaintShowsTheTownWithItsNamesAsTheFrameDoes) {
    TownMap town;
    ASSERT_TRUE(town.opened);
    constexpr int kWidth = 320, kHeight = 240;
    const GeoPointF centre{13.4055f, 52.5007f};
    MapFrame frame(kWidth, kHeight);
    MapFrame::View view;
    view.centre = centre;
    view.scale = 1.0;
    ASSERT_EQ(frame.Draw(*town.drawer, view), MapFrame::Result::Drawn);

    platform::SetScreenSize(kWidth, kHeight);
    MapWindowHost host;
    const RECT rect{0, 0, kWidth, kHeight};
    ASSERT_TRUE(host.Create(nullptr, &rect, WS_POPUP | WS_VISIBLE, 0));
    ASSERT_TRUE(host.SetMapDrawer(town.drawer));
    host.SetView(centre, 0.0, 1.0);
    Pump();
    host.Invalidate();
    Pump();

    // The street names' text colour by day, and the town hall's from its style.
    const std::uint16_t streetText = To565(LabelFontSet::DefaultTextColour);
    const std::uint16_t placeText = To565(RGB(44, 44, 52));
    int differing = 0, street = 0, place = 0;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint16_t pixel = To565(GetPixel(screen, x, y));
            differing += pixel != frame.Pixel(x, y) ? 1 : 0;
            street += pixel == streetText ? 1 : 0;
            place += pixel == placeText ? 1 : 0;
        }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(differing, 0) << "the window and the frame differ";
    EXPECT_GT(street, 20) << "no street name in the window";
    EXPECT_GT(place, 20) << "no place name in the window";
    host.SetMapDrawer(nullptr);
}

TEST(MapFrameTest, TheTownsRoadsShowBelowTheHorizonOfATiltedView) {
    // The map set's own drawing: the overview level's roads, casing and fill, must reach
    // the tilted picture, not only its background and sky.
    TownMap town;
    ASSERT_TRUE(town.opened);
    MapSetDrawer& drawer = *town.drawer;
    for (std::int32_t tilt : {0, 55}) {
        MapFrame frame(MapFrame::kDefaultWidth, MapFrame::kDefaultHeight);
        MapFrame::View view;
        view.centre = GeoPointF{13.415f, 52.5035f};
        view.scale = 3.0;
        view.tilt = tilt;
        ASSERT_EQ(frame.Draw(drawer, view), MapFrame::Result::Drawn) << tilt;
        const std::unique_ptr<MapProjection> projection =
            MapFrame::MakeProjection(view, frame.Width(), frame.Height());
        std::set<std::uint16_t> colours;
        for (int y = std::max(projection->GetHorizonRow(), 0) + 1; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                colours.insert(frame.Pixel(x, y));
        EXPECT_GE(colours.size(), 3u) << "tilt " << tilt << ": background, casing and fill";
        // Station Road runs east from Main Street's end: drawn where the projection puts
        // it, on the flat and on the tilted map alike, with open ground above it.
        const ScreenPoint junction =
            projection->GeoToScreen(DegreesToMicroDegrees(GeoPointF{13.42f, 52.505f}));
        const int x = junction.x / 100 + 20, y = junction.y / 100;
        const std::uint16_t ground = frame.Pixel(frame.Width() - 2, frame.Height() - 2);
        EXPECT_NE(frame.Pixel(x, y), ground) << "tilt " << tilt << " at " << x << "," << y;
        EXPECT_EQ(frame.Pixel(x, y - 14), ground) << "tilt " << tilt << " at " << x << "," << y;
    }
}

} // namespace

namespace {

// The pixels of the row within 60 of x that differ from the ground colour.
int RoadPixels(const MapFrame& frame, int x, int y, std::uint16_t ground) {
    int n = 0;
    for (int i = std::max(x - 60, 0); i < std::min(x + 60, frame.Width()); ++i)
        n += frame.Pixel(i, y) != ground ? 1 : 0;
    return n;
}

} // namespace

TEST(MapFrameTest, RoadsOfATiltedViewNarrowWithDepth) {
    TownMap town;
    ASSERT_TRUE(town.opened);
    // Mill Lane runs north into the distance from the bottom of the picture.
    MapFrame::View view;
    view.centre = GeoPointF{13.4085f, 52.5035f};
    view.scale = 1.0;
    // Two points of the lane, near the bottom of the picture and far up it.
    struct Case {
        std::int32_t tilt;
        float nearLatitude, farLatitude;
        bool narrows;
    };
    for (const Case& c : {Case{0, 52.5028f, 52.5042f, false}, Case{55, 52.5025f, 52.5075f, true}}) {
        view.tilt = c.tilt;
        const GeoPointF nearEnd{13.41f, c.nearLatitude}, farEnd{13.41f, c.farLatitude};
        MapFrame frame(MapFrame::kDefaultWidth, MapFrame::kDefaultHeight);
        ASSERT_EQ(frame.Draw(*town.drawer, view), MapFrame::Result::Drawn);
        const std::unique_ptr<MapProjection> projection =
            MapFrame::MakeProjection(view, frame.Width(), frame.Height());
        const ScreenPoint nearPoint = projection->GeoToScreen(DegreesToMicroDegrees(nearEnd));
        const ScreenPoint farPoint = projection->GeoToScreen(DegreesToMicroDegrees(farEnd));
        const int nearY = nearPoint.y / 100, farY = farPoint.y / 100;
        ASSERT_LT(farY, nearY);
        ASSERT_GT(farY, std::max(projection->GetHorizonRow(), 0));
        ASSERT_LT(nearY, frame.Height());
        const std::uint16_t ground = frame.Pixel(2, nearY);
        const int nearWidth = RoadPixels(frame, nearPoint.x / 100, nearY, ground);
        const int farWidth = RoadPixels(frame, farPoint.x / 100, farY, ground);
        EXPECT_GT(nearWidth, 4) << "tilt " << c.tilt;
        if (c.narrows)
            EXPECT_LT(farWidth * 3, nearWidth * 2)
                << "tilt " << c.tilt << ": " << farWidth << " far, " << nearWidth << " near";
        else
            EXPECT_NEAR(farWidth, nearWidth, 1) << "tilt " << c.tilt;
    }
}
