/*
 * Checks what MapControlImpl draws over the map by reading single pixels, or whole frames against
 * golden images, from an off-screen window. A forwarding drawer between control and map set notes
 * object searches and overlay line styles, and a grabber keeps a copy of the last picture the
 * window host emits. Create must come first, as it makes the window and connects the grabber to
 * it; after that a test changes state, calls invalidate to paint at once, converts a coordinate
 * with geoToScreen and looks at the picture there. Several tests keep an earlier picture and
 * compare it byte for byte to show that nothing was drawn.
 */
#include "navlib/MapControlImpl.h"

#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "maprender/MapWindowHost.h"
#include "navlib/RouteShapeCursor.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/maprender/GoldenImage.h"
#include "tests/support/navlib/ElementRoute.h"
#include "tests/support/navlib/TestRouteManager.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Forwards to the fixture map's drawer, counting and recording the object searches.
class CountingDrawer : public IMapDrawer {
public:
    // The map set comes in already opened by the fixture; the inner drawer shares it, so searches
    // and drawing work on the real fixture map.
    explicit CountingDrawer(MapSetPtr mapSet) : inner_(std::move(mapSet)) {}
    const wchar_t* GetVersion() override { return inner_.GetVersion(); }
    IErrorInfo* GetLastModuleError() override { return inner_.GetLastModuleError(); }
    bool OpenMap(const wchar_t* path, std::uint32_t profile) override {
        return inner_.OpenMap(path, profile);
    }
    bool IsMapLoaded() override { return inner_.IsMapLoaded(); }
    void CloseMap() override { inner_.CloseMap(); }
    bool Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) override {
        return inner_.Draw(target, scale, callback);
    }
    MapObjectPtr FindNearestObject(const GeoRectF& rect, float scale,
                                   std::uint32_t highestType) override {
        // Noted before forwarding, so searches that find nothing are recorded too. The rectangles
        // pile up until a test clears them, while the selector shows only the latest search.
        searches.push_back(rect);
        selector = highestType;
        return inner_.FindNearestObject(rect, scale, highestType);
    }
    MapDatasetPtr GetRetrievalEngine(float scale, float* resolution) override {
        return inner_.GetRetrievalEngine(scale, resolution);
    }
    const wchar_t* GetStyleName(float scale, bool night) override {
        return inner_.GetStyleName(scale, night);
    }
    bool SetNightMode(float scale, bool night) override {
        return inner_.SetNightMode(scale, night);
    }
    std::int32_t SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                    std::uint32_t styleId) override {
        // Records which styles the control asks for, so a test can tell that a line was drawn
        // without looking for its pixels.
        overlayStyles.push_back(styleId);
        return inner_.SetOverlayPolyline(points, styleId);
    }
    std::int32_t DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                    std::uint32_t styleCode, std::uint32_t flag) override {
        return inner_.DrawOverlayObjects(ids, count, styleCode, flag);
    }
    bool WasDrawAborted() override { return inner_.WasDrawAborted(); }
    bool GetMapBounds(GeoRectF& bounds) override { return inner_.GetMapBounds(bounds); }
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override {
        // This id reports success with no points, a different case from an unknown id, for which
        // the inner drawer decides the result.
        if (id == kEmptyObject) {
            out = OverlayDrawObject{};
            return true;
        }
        return inner_.GetMapObject(id, out);
    }

    // An object that is found but holds no points.
    static constexpr std::uint32_t kEmptyObject = 0x0FFFFFF1;

    std::vector<GeoRectF> searches;
    std::uint32_t selector = 0;
    std::vector<std::uint32_t> overlayStyles;

private:
    MapSetDrawer inner_;
};

// The last picture of an off-screen window, as RGB565.
class PictureGrabber {
public:
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnPicture(MapPaintArgs args) {
        BITMAPINFOHEADER header{};
        // The block starts with the bitmap header. memcpy reads it without assuming that the byte
        // pointer is aligned for the structure.
        std::memcpy(&header, args.block, sizeof(header));
        width = header.biWidth;
        height = header.biHeight;
        // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored
        // in 16, while 240 pixels take 720 and need no padding.
        rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
        // Copied, so the picture outlives the callback and a test can set one frame aside and
        // compare it with a later one. The pixels are taken to follow the header directly, without
        // a colour table.
        rows.assign(args.block + sizeof(header), args.block + args.size);
    }
    // Rows bottom-up, blue, green, red.
    std::uint32_t Rgb(int x, int y) const {
        // The rows are stored from the bottom up, so in a picture 320 high y = 0 is stored row
        // 319. There is no range check: a picture must have arrived, and x and y must lie inside
        // it.
        const std::uint8_t* p = rows.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes +
                                static_cast<std::size_t>(x) * 3;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
    // The colour as the 16-bit surface keeps it: 5, 6 and 5 bits.
    bool Is(int x, int y, std::uint32_t rgb) const {
        // The mask drops the low 3, 2 and 3 bits of red, green and blue. 0xFFFFFF and 0xF8FCF8
        // therefore count as the same white.
        return (Rgb(x, y) & 0xF8FCF8) == (rgb & 0xF8FCF8);
    }
    std::uint16_t Pixel(int x, int y) const {
        const std::uint32_t c = Rgb(x, y);
        // Packs the colour into 16 bits for the golden images: pure red 0xFF0000 becomes 31 << 11,
        // which is 0xF800, and white becomes 0xFFFF.
        return static_cast<std::uint16_t>((((c >> 16) & 0xFF) >> 3) << 11 |
                                          (((c >> 8) & 0xFF) >> 2) << 5 | ((c & 0xFF) >> 3));
    }

    int width = 0;
    int height = 0;
    std::uint32_t rowBytes = 0;
    std::vector<std::uint8_t> rows;

private:
    vexo::ConnectionList connections_;
};

// From the corner of Mill Lane along Main Street and on along Station Road.
RouteResult TownRoute() {
    const std::vector<GeoPointF> points = {{13.41f, 52.50f}, {13.42f, 52.505f}, {13.44f, 52.505f}};
    std::vector<RouteElement> elements;
    // Neighbouring points form one element, so three points give two, with link ids 900 and 901.
    // Each element starts where the one before it ended, which keeps the route's line unbroken.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        RouteElement e;
        e.linkId = static_cast<std::uint32_t>(900 + i);
        e.startPoint = points[i];
        e.shape = {points[i], points[i + 1]};
        elements.push_back(e);
    }
    ElementRoute source(elements);
    return RouteResult(RouteResult::kCalculated, RoutePtr(new RouteShapeCursor(source)), 1000, 100,
                       RoutePointPtr(), RoutePointPtr());
}

GPSPosition PositionAt(const GeoPointF& point, std::int16_t heading) {
    GPSPosition position{};
    // The raw fix is set 0.0001 degrees off the matched point in both directions, so a test can
    // tell whether something is drawn at the raw or at the matched position.
    position.fix.longitude = point.x + 0.0001f;
    position.fix.latitude = point.y + 0.0001f;
    position.fix.hdop = 1.0f;
    position.fix.speed = 30;
    for (int i = 0; i < GPSPosition::kInterpolatedPoints; ++i) {
        // The interpolated points are all the same, so the marker stands still at the given point
        // and does not travel between points.
        position.matcherData[i] = point;
        position.matcherText[i] = heading;
    }
    return position;
}

class MapControlOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        const std::wstring path = L"\\Maps\\Bramwick\\" + map.LevelFileName();
        CreateMapSet(mapSet_, 1024, &DrawStyleSetFactory::Instance());
        // A failing ASSERT in SetUp skips the test body but TearDown still runs, so TearDown has
        // to cope with a window that was never created.
        ASSERT_FALSE(mapSet_.IsEmpty());
        ASSERT_TRUE(mapSet_->OpenMap(path.c_str(), 0));
        drawer_ = std::make_shared<CountingDrawer>(mapSet_);
        control_.setMapDrawer(drawer_);
    }
    void TearDown() override {
        // The picture signal belongs to the window host, so it is disconnected while the host
        // still exists. There is no host to ask when the test has already destroyed its window.
        if (control_.GetWindowHost() != nullptr)
            control_.GetWindowHost()->Picture()->disconnect(&picture_);
        control_.destroyMapWindow();
    }
    void Create(int width, int height) {
        ASSERT_TRUE(control_.createMapWindowEx(width, height, 24));
        // The signal can be connected only once the window host exists, and the invalidate after
        // it delivers the first picture to the grabber.
        control_.GetWindowHost()->Picture()->connect(&picture_, &PictureGrabber::OnPicture);
        control_.invalidate();
    }
    // The view on the corner of Main Street and Mill Lane.
    void Centre(double scale) {
        // Both setters come before the single invalidate, so the picture left in the grabber shows
        // the new centre and the new scale together.
        control_.setCenter(kCorner);
        control_.setScale(scale);
        control_.invalidate();
    }
    std::string GoldenPath(const std::string& name) {
        return (test_support::SourceTreePath("tests/navlib/golden") / name).string();
    }

    static constexpr GeoPointF kCorner{13.41f, 52.50f};
    TempDeviceRoot root_;
    MapSetPtr mapSet_;
    std::shared_ptr<CountingDrawer> drawer_;
    MapControlImpl control_;
    // Declared after the control and therefore destroyed before it, which is why the connection
    // has to end in TearDown.
    PictureGrabber picture_;
};

TEST_F(MapControlOverlayTest, TheMarkerShowsAtItsPositionButNotFarOffScreen) {
    Create(240, 320);
    Centre(2.0);
    // A copy of the frame without a marker; the two later comparisons against it cover every byte
    // of the picture.
    const std::vector<std::uint8_t> plain = picture_.rows;
    // 20000 pixels east of the view: nothing drawn, the picture as without a marker.
    const GeoPointF far = control_.screenToGeo(POINT{120 + 20000, 160});
    control_.onNewPosition(PositionAt(far, 0));
    control_.invalidate();
    EXPECT_EQ(picture_.rows, plain);
    // At the corner: the black ring around the centre, the arrow's white outline inside.
    control_.onNewPosition(PositionAt(kCorner, 0));
    control_.invalidate();
    const POINT at = control_.geoToScreen(kCorner);
    // The ring is probed 17 pixels to either side of the centre and the outline 12 pixels above
    // it, which fits an arrow pointing up at heading 0.
    EXPECT_TRUE(picture_.Is(at.x - 17, at.y, 0x000000u));
    EXPECT_TRUE(picture_.Is(at.x + 17, at.y, 0x000000u));
    EXPECT_TRUE(picture_.Is(at.x, at.y - 12, 0xFFFFFFu));
    // Suppressed: gone again.
    control_.suppressMarker();
    control_.invalidate();
    EXPECT_EQ(picture_.rows, plain);
}

TEST_F(MapControlOverlayTest, TheGeometryIsWrittenAgainOnceWhenTheDisplayFactorChanges) {
    Create(240, 320);
    Centre(2.0);
    control_.onNewPosition(PositionAt(kCorner, 0));
    control_.invalidate();
    EXPECT_EQ(control_.GetPositionMarker().GeometryWrites(), 1u);
    control_.setDisplayScaleFactor(2.0f);
    // Two paints after one change of factor: the count may rise only once, from 1 to 2, which
    // shows that the second paint reuses the stored geometry.
    control_.invalidate();
    control_.invalidate();
    EXPECT_EQ(control_.GetPositionMarker().GeometryWrites(), 2u);
    // Twice the size: the ring lies 34 pixels out.
    const POINT at = control_.geoToScreen(kCorner);
    EXPECT_TRUE(picture_.Is(at.x - 34, at.y, 0x000000u));
}

TEST_F(MapControlOverlayTest, RawPositionSquareOnlyWithAPosition) {
    Create(240, 320);
    Centre(2.0);
    // The marker is switched off so that it cannot cover the square, which lies only a few pixels
    // from the matched position.
    control_.setShowPosition(false);
    control_.setShowRawPosition(true);
    control_.setRawPositionColor(RGB(0, 255, 0));
    const std::vector<std::uint8_t> plain = picture_.rows;
    control_.invalidate();
    EXPECT_EQ(picture_.rows, plain); // raw position still at -1.0
    control_.onNewPosition(PositionAt(kCorner, 0));
    control_.invalidate();
    // Repeats the offset that PositionAt adds to the raw fix; looking at kCorner itself would test
    // the wrong spot.
    const POINT raw = control_.geoToScreen(GeoPointF{kCorner.x + 0.0001f, kCorner.y + 0.0001f});
    EXPECT_TRUE(picture_.Is(raw.x, raw.y, 0x00FF00u));
    // A second probe 3 pixels left and 3 down shows that an area is filled there and not just a
    // single dot.
    EXPECT_TRUE(picture_.Is(raw.x - 3, raw.y + 3, 0x00FF00u));
}

TEST_F(MapControlOverlayTest, TheFirstMarkerCircleGoesAtTheScaleThreshold) {
    Create(240, 320);
    control_.setMarkerStyleA(4, RGB(255, 0, 0));
    control_.setMarkerStyleB(5, RGB(0, 0, 255));
    // The second point lies north-east of the first, so the probe 10 pixels west of the first
    // point looks away from it.
    control_.SetMarkerPoints(kCorner, GeoPointF{13.4102f, 52.5002f});
    struct Case {
        double scale;
        bool shown;
    };
    // 179 and 180 enclose the limit: the circle is still drawn just below 180 and is gone from 180
    // on. 400 checks that it stays away further out.
    for (const Case c :
         {Case{2.0, true}, Case{179.0, true}, Case{180.0, false}, Case{400.0, false}}) {
        SCOPED_TRACE(c.scale);
        Centre(c.scale);
        const POINT at = control_.geoToScreen(kCorner);
        // Radius 3 x 4 pixels in the first marker colour.
        EXPECT_EQ(picture_.Is(at.x - 10, at.y, 0xFF0000u), c.shown);
    }
    Centre(2.0);
    const POINT second = control_.geoToScreen(GeoPointF{13.4102f, 52.5002f});
    EXPECT_TRUE(picture_.Is(second.x, second.y, 0x0000FFu));
    // Clearing the highlights also removes the marker points; the picture shows it only after the
    // next paint.
    control_.clearHighlights();
    control_.invalidate();
    EXPECT_FALSE(picture_.Is(second.x, second.y, 0x0000FFu));
}

TEST_F(MapControlOverlayTest, FindObjectAtGrowsTheRectangleTenTimesOverAnEmptyArea) {
    Create(240, 320);
    Centre(2.0);
    const GeoPointF empty{13.43f, 52.49f};
    EXPECT_TRUE(control_.findObjectAt(empty).IsEmpty());
    // Ten searches and then an empty result: the search gives up instead of growing without end.
    ASSERT_EQ(drawer_->searches.size(), 10u);
    EXPECT_EQ(drawer_->selector, MapControlImpl::kFindSelector);
    const float first = drawer_->searches.front().x1 - empty.x;
    // The first margin follows the scale: 2.0 x 0.000075 is 0.00015 degrees on each side of the
    // point. At scale 4.0 it would be 0.0003.
    EXPECT_NEAR(first, 2.0 * 7.5e-5, 1e-6);
    // 0.0001 + 0.0002 + ... + 0.0009 beyond the first margin at the tenth search.
    EXPECT_NEAR(drawer_->searches.back().x1 - empty.x - first, 0.0045, 1e-5);
    // Cleared so that the count below belongs to the second call alone. This point lies on a
    // street, so the first rectangle finds it and no larger one is tried.
    drawer_->searches.clear();
    const MapObjectPtr street = control_.findObjectAt(GeoPointF{13.405f, 52.50f});
    ASSERT_FALSE(street.IsEmpty());
    EXPECT_EQ(drawer_->searches.size(), 1u);
}

TEST_F(MapControlOverlayTest, HighlightedStreetsJoinInStoredOrderSkippingUnknownObjects) {
    Create(240, 320);
    Centre(2.0);
    const MapObjectPtr main = control_.findObjectAt(GeoPointF{13.405f, 52.50f});
    const MapObjectPtr mill = control_.findObjectAt(GeoPointF{13.41f, 52.505f});
    ASSERT_FALSE(main.IsEmpty());
    ASSERT_FALSE(mill.IsEmpty());
    OverlayDrawObject mainObject, millObject;
    // GetMapObject is asked with the upper four bits of the id masked off, while
    // setHighlightStreets below is given the id unchanged.
    ASSERT_TRUE(drawer_->GetMapObject(main->GetId() & 0x0FFFFFFF, mainObject));
    ASSERT_TRUE(drawer_->GetMapObject(mill->GetId() & 0x0FFFFFFF, millObject));

    // An object without points is skipped, also as the first record.
    control_.setHighlightStreets({{CountingDrawer::kEmptyObject, {}}, {main->GetId(), {}}});
    // Two records went in and one polyline comes out, so a skipped record leaves no empty entry
    // behind.
    ASSERT_EQ(control_.GetHighlightPolylines().size(), 1u);
    EXPECT_EQ(control_.GetHighlightPolylines()[0].size(), mainObject.points.size());
    EXPECT_EQ(control_.GetHighlightPolylines()[0].front().x, mainObject.points.front().x);

    // Mill Lane's north end lies nearer Main Street's start than its south end does not:
    // its points keep their order or turn, by the nearer end.
    control_.setHighlightStreets({{main->GetId(), {}}, {0x0FFFFFF0, {}}, {mill->GetId(), {}}});
    ASSERT_EQ(control_.GetHighlightPolylines().size(), 2u);
    const auto& second = control_.GetHighlightPolylines()[1];
    ASSERT_EQ(second.size(), millObject.points.size());
    // The first street keeps its stored direction, and its first point is the reference for
    // turning the next one.
    const GeoPointF c = mainObject.points.front();
    // Adds the differences in longitude and latitude, in degrees. Only the comparison of two ends
    // matters here, so no true distance is needed.
    auto distance = [&](const GeoPointF& p) {
        return std::fabs(static_cast<double>(p.x) - c.x) +
               std::fabs(static_cast<double>(p.y) - c.y);
    };
    EXPECT_LE(distance(second.front()), distance(second.back()));
    // Drawn as the highlight overlay line.
    drawer_->overlayStyles.clear();
    control_.invalidate();
    EXPECT_NE(std::find(drawer_->overlayStyles.begin(), drawer_->overlayStyles.end(),
                        MapControlImpl::kHighlightStyle),
              drawer_->overlayStyles.end());
    control_.setHighlightStreets({});
    EXPECT_TRUE(control_.GetHighlightPolylines().empty());
}

TEST_F(MapControlOverlayTest, TargetRingsOnlyWithTheRouteIntoTheContext) {
    Create(240, 320);
    RouteManagerPtr routePtr(new TestRouteManager);
    auto* route = static_cast<TestRouteManager*>(routePtr.get());
    // This target counts as already reached, so the one added next is the one still ahead.
    route->add(GeoPointF{13.41f, 52.50f}).reached = true;
    TestRouteTarget& end = route->add(GeoPointF{13.44f, 52.505f});
    end.result = TownRoute();
    TestRouteTarget via(GeoPointF{13.42f, 52.505f}, L"");
    // The target keeps the address of a local object, so via has to stay alive while the control
    // paints this route.
    end.via = {&via};
    control_.setRoute(routePtr);
    control_.setCenter(GeoPointF{13.43f, 52.504f});
    control_.setScale(8.0);
    control_.invalidate();
    const POINT target = control_.geoToScreen(GeoPointF{13.44f, 52.505f});
    const POINT between = control_.geoToScreen(GeoPointF{13.42f, 52.505f});
    // The route is set but the option is off, and the target's place does not show the ring's
    // yellow.
    EXPECT_FALSE(picture_.Is(target.x, target.y, 0xFFFF00u));
    // No invalidate follows, so the setter itself must deliver a new picture before the pixels are
    // read.
    control_.setRouteIntoContext(true);
    // Red outside, yellow inside; blue and cyan for the point on the way.
    EXPECT_TRUE(picture_.Is(target.x, target.y, 0xFFFF00u));
    // 13 pixels from the centre lies in the outer colour, while the centre shows the inner one;
    // the point on the way has the same layout in its own colours.
    EXPECT_TRUE(picture_.Is(target.x + 13, target.y, 0xFF0000u));
    EXPECT_TRUE(picture_.Is(between.x, between.y, 0x00FFFFu));
    EXPECT_TRUE(picture_.Is(between.x + 13, between.y, 0x0000FFu));
}

TEST_F(MapControlOverlayTest, HeadlessFramesWithRouteMarkerRawPositionAndCircles) {
    struct Case {
        const char* golden;
        int width;
        int height;
        bool tilted;
    };
    const Case cases[] = {
        {"MapOverlay480x640.png", 480, 640, false},
        {"MapOverlay480x640Tilted.png", 480, 640, true},
        {"MapOverlay800x480.png", 800, 480, false},
        {"MapOverlay800x480Tilted.png", 800, 480, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        picture_.rows.clear();
        // Each case has its own window size, so the window is made here and destroyed at the end
        // of the round.
        Create(c.width, c.height);
        RouteManagerPtr routePtr;
        auto* route = new TestRouteManager;
        routePtr = RouteManagerPtr(route);
        route->add(GeoPointF{13.41f, 52.50f}).reached = true; // the start
        route->add(GeoPointF{13.44f, 52.505f}).result = TownRoute();
        control_.setRoute(routePtr);
        control_.setShowRawPosition(true);
        control_.setMarkerStyleA(3, RGB(255, 0, 0));
        control_.setMarkerStyleB(6, RGB(0, 0, 255));
        control_.SetMarkerPoints(GeoPointF{13.415f, 52.5025f}, GeoPointF{13.43f, 52.5062f});
        if (c.tilted)
            control_.set3DView(true);
        // Set after the switch to the 3D view, because that view brings a scale of its own that
        // would otherwise replace this one.
        control_.setCenter(GeoPointF{13.42f, 52.504f});
        control_.setScale(c.tilted ? 3.0 : 1.5);
        control_.onNewPosition(PositionAt(GeoPointF{13.425f, 52.505f}, 90));
        // Earlier setters may have painted already; after this, the route style can only come from
        // the final frame that is also compared with the golden image.
        drawer_->overlayStyles.clear();
        control_.invalidate();
        EXPECT_NE(std::find(drawer_->overlayStyles.begin(), drawer_->overlayStyles.end(),
                            MapControlImpl::kRouteStyle),
                  drawer_->overlayStyles.end());
        // An ASSERT, because with another width the pixel lookups of the golden comparison would
        // read the wrong places.
        ASSERT_EQ(picture_.width, c.width);
        EXPECT_TRUE(
            test_support::MatchesGolden(GoldenPath(c.golden), c.width, c.height,
                                        [&](int x, int y) { return picture_.Pixel(x, y); }));
        // Same order as in TearDown: the next round creates a new host, and the grabber must be
        // free of the old one by then.
        control_.GetWindowHost()->Picture()->disconnect(&picture_);
        control_.destroyMapWindow();
    }
}

} // namespace

// The calls the map view adds, on the real window host.
class ChangeCounter {
public:
    // This counter does not connect itself: the test connects it after Create and has to
    // disconnect it before the counter goes out of scope.
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnChanged(std::uint32_t) { ++changes; }
    int changes = 0;

private:
    vexo::ConnectionList connections_;
};

TEST_F(MapControlOverlayTest, CentringPutsTheVehicleAtTheReferencePointAndFollowingKeepsIt) {
    Create(240, 320);
    Centre(2.0);
    ChangeCounter counter;
    control_.MapChanged().connect(&counter, &ChangeCounter::OnChanged);
    EXPECT_FALSE(control_.isCentered());
    // Following implies centred. The flag has to be cleared by hand afterwards to begin the second
    // half with a map that is neither following nor centred.
    control_.setFollowPosition(true);
    EXPECT_TRUE(control_.isCentered());
    control_.setFollowPosition(false);
    control_.setCentered(false);
    EXPECT_FALSE(control_.isCentered());
    // The vehicle 40 pixels off the reference point, the map standing still.
    control_.setPositionAnchor(120, 200);
    // Against the anchor (120, 200) the vehicle is 40 pixels to the right and 50 above, so both
    // axes have to move when the map is centred.
    const GeoPointF vehicle = control_.screenToGeo(POINT{160, 150});
    control_.onNewPosition(PositionAt(vehicle, 0));
    control_.invalidate();
    POINT at = control_.geoToScreen(control_.GetMarkerPosition());
    EXPECT_NEAR(at.x, 160, 1);
    // The anchor and the position may have fired events of their own; from here only setCentered
    // is counted.
    counter.changes = 0;
    control_.setCentered(true);
    EXPECT_TRUE(control_.isCentered());
    EXPECT_EQ(counter.changes, 1);
    // Read without another invalidate, so setCentered must have moved the view before returning.
    at = control_.geoToScreen(control_.GetMarkerPosition());
    EXPECT_NEAR(at.x, 120, 1);
    EXPECT_NEAR(at.y, 200, 1);
    control_.setCentered(true); // no change, no event
    EXPECT_EQ(counter.changes, 1);
    control_.MapChanged().disconnect(&counter);
}

TEST_F(MapControlOverlayTest, StreetNamesAndPointsOfInterestCanBeLeftOut) {
    Create(240, 320);
    Centre(2.0);
    // The reference is good only while the window exists, which here is until TearDown.
    MapWindowHost& host = *control_.GetWindowHost();
    const MapObjectPtr hall =
        drawer_->FindNearestObject(GeoRectF{13.4049f, 52.5009f, 13.4051f, 52.5011f}, 1.0f, 9999);
    const MapObjectPtr street = control_.findObjectAt(kCorner);
    ASSERT_FALSE(hall.IsEmpty());
    ASSERT_FALSE(street.IsEmpty());
    // The hall has a single point and the street has several, so the test has one object of each
    // kind to tell apart.
    ASSERT_EQ(hall->GetPointCount(), 1);
    ASSERT_GT(street->GetPointCount(), 1);
    // What the drawer asks of the window for each group and each object.
    auto groupFlags = [&] {
        // Starts at 0, so a bit found set afterwards was put there by a receiver of the signal.
        // emit has run the receivers by the time it returns.
        DWORD result = 0;
        std::uint32_t filter = 0;
        host.GetGroupFilterList().emit(
            MapWindowHost::GroupFilterArgs{nullptr, 1, &filter, &result});
        return result;
    };
    auto skipped = [&](const MapObjectPtr& object) {
        DWORD result = 0;
        host.GetFilterObjectList().emit(MapWindowHost::FilterObjectArgs{nullptr, object, &result});
        return (result & MapSetDrawer::kSkipObject) != 0;
    };
    // With everything shown, the window does not ask for objects to be checked one by one. Hiding
    // points of interest sets this bit for the group, and the decision then falls for each object.
    EXPECT_EQ(groupFlags() & MapSetDrawer::kFilterObjects, 0u);
    EXPECT_FALSE(skipped(hall));
    control_.setShowPOIs(false);
    EXPECT_FALSE(control_.getShowPOIs());
    EXPECT_NE(groupFlags() & MapSetDrawer::kFilterObjects, 0u);
    EXPECT_TRUE(skipped(hall));
    EXPECT_FALSE(skipped(street));
    control_.setShowPOIs(true);
    EXPECT_FALSE(skipped(hall));
    control_.setShowStreetNames(false);
    EXPECT_FALSE(control_.getLabelFlag());
    control_.setShowStreetNames(true);
    EXPECT_TRUE(control_.getLabelFlag());
}

TEST_F(MapControlOverlayTest, ResettingTheRouteDisplayDropsTheRouteAndTheMarkerPoints) {
    Create(240, 320);
    Centre(2.0);
    const std::vector<std::uint8_t> plain = picture_.rows;
    // The route goes straight into the route drawer, without a route manager, so the reset has to
    // empty the drawer itself.
    ASSERT_TRUE(control_.GetRouteDrawer().SetRoute({TownRoute()}));
    control_.SetMarkerPoints(kCorner, GeoPointF{13.4102f, 52.5002f});
    control_.resetRouteDisplay();
    EXPECT_FALSE(control_.GetRouteDrawer().HasRoute());
    // 360 lies outside the longitudes from -180 to 180 and marks a point that is not set.
    EXPECT_EQ(control_.GetFirstMarkerPoint().x, 360.0f);
    EXPECT_EQ(picture_.rows, plain);
}
