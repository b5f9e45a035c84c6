/*
 * Exercises MapControlImpl on a small town map that the fixture writes to a temporary device root,
 * opens and hands to the control before each test. On-screen tests create the map window under a
 * popup parent and move its messages by hand with Pump; the first paint makes the control ready,
 * so scale, positions and route zoom behave differently before and after it. Off-screen tests have
 * no window handle and paint inside invalidate. Small receivers connect to the control's signals
 * and count or store what arrives, and the tests compare these records with the control's getters.
 */
#include "navlib/MapControlImpl.h"

#include "framework/core/ConnectionList.h"
#include "maprender/DrawStyleSetFactory.h"
#include "maprender/MapSetDrawer.h"
#include "maprender/MapWindowHost.h"
#include "platform/user/User.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/mapdata/FixtureMapTown.h"
#include "tests/support/navlib/OverlayPixelProbe.h"
#include "tests/support/navlib/TestRouteManager.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/FixtureMapDescription.h"
#include "tools/writers/mapdata/FixtureMapWriter.h"
#include "tools/writers/maprender/FixtureStyles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LPCWSTR ParentClass() {
    // The static initialiser registers the class once per process. SetUp asks for the class before
    // each test, and a second RegisterClassW with the same name would fail.
    static const bool registered = [] {
        WNDCLASSW wndClass{};
        wndClass.lpfnWndProc = ParentProc;
        wndClass.lpszClassName = L"MapControlTestParent";
        return RegisterClassW(&wndClass) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"MapControlTestParent";
}

void Pump() {
    MSG message;
    // The null window takes messages of any window on the calling thread. The queue produces
    // WM_PAINT only while a window has an invalid region, so the loop ends once the windows have
    // painted themselves.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Counts the map-changed events.
class ChangeCounter {
public:
    explicit ChangeCounter(MapControlImpl& control) {
        // The signal now refers to this object, which as a local of the test dies before the
        // fixture's control. Tests therefore disconnect it as their last step.
        control.MapChanged().connect(this, &ChangeCounter::OnChanged);
    }
    vexo::ConnectionList& GetConnectionList() { return connections_; }
    void OnChanged(std::uint32_t) { ++count; }
    int count = 0;

private:
    vexo::ConnectionList connections_;
};

class MapControlImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty queue, because the scrolling and off-screen tests look at the queue
        // itself.
        Pump();
        platform::SetScreenSize(240, 320);
        FixtureTown town;
        std::string error;
        ASSERT_TRUE(ParseFixtureTown(kFixtureTownDescription, town, error)) << error;
        FixtureMapWriter map(town);
        map.WriteFolder(root_, L"\\Maps\\Bramwick");
        mpl_writer::WriteFixtureStyles(
            root_, L"\\Maps\\Bramwick",
            {"Day.mpl", "Night.mpl", "DayOverview.mpl", "NightOverview.mpl"});
        // The writer chooses the name of the level file, so the path is put together from it. The
        // folder must match the one passed to WriteFolder and WriteFixtureStyles above.
        const std::wstring path = L"\\Maps\\Bramwick\\" + map.LevelFileName();
        CreateMapSet(mapSet_, 1024, &DrawStyleSetFactory::Instance());
        ASSERT_FALSE(mapSet_.IsEmpty());
        ASSERT_TRUE(mapSet_->OpenMap(path.c_str(), 0));
        drawer_ = std::make_shared<MapSetDrawer>(mapSet_);
        parent_ = CreateWindowExW(0, ParentClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        control_.setMapDrawer(drawer_);
    }
    void TearDown() override {
        // The map window goes before its parent, since destroying the parent would also destroy
        // its child windows without the control being asked. After a test that has destroyed the
        // window itself, this call just returns false.
        control_.destroyMapWindow();
        DestroyWindow(parent_);
        Pump();
    }
    void Create() {
        // A failing ASSERT leaves only this helper, not the test that called it. Tests that
        // examine the state before the first paint call createMapWindow directly, because the Pump
        // here can already paint.
        ASSERT_TRUE(control_.createMapWindow(parent_, 0, 0, 240, 320));
        Pump();
    }
    void Paint() {
        // An on-screen window paints while its messages are dispatched, so Pump has to follow
        // before a test reads anything that depends on the new frame.
        control_.invalidate();
        Pump();
    }

    // Members are destroyed in reverse order: the control first, then the drawer and the map set,
    // and the device root that holds the map files last.
    TempDeviceRoot root_;
    MapSetPtr mapSet_;
    std::shared_ptr<MapSetDrawer> drawer_;
    HWND parent_ = nullptr;
    MapControlImpl control_;
};

RUVATO_THREADED_SUITE(MapControlImplTest);

TEST_F(MapControlImplTest, ScaleIsUnknownUntilTheFirstPaint) {
    // -1.0 is the answer for "no scale yet". It is expected without a window, with a window that
    // has not painted, and again after the window is destroyed.
    EXPECT_EQ(control_.getScale(), -1.0);
    ASSERT_TRUE(control_.createMapWindow(parent_, 0, 0, 240, 320));
    EXPECT_EQ(control_.getScale(), -1.0);
    Paint();
    EXPECT_GT(control_.getScale(), 0.0);
    EXPECT_TRUE(control_.destroyMapWindow());
    EXPECT_FALSE(control_.destroyMapWindow());
    EXPECT_EQ(control_.getScale(), -1.0);
}

TEST_F(MapControlImplTest, SettersFireTheMapChangedEventOnlyOnAChange) {
    // Connected before the window exists, so the counter also shows which setters fire without
    // one: hiding the position does, while the browsing option is ignored and keeps its default of
    // true.
    ChangeCounter counter(control_);
    // Without a window only the position flags act.
    control_.setShowPosition(false);
    EXPECT_EQ(counter.count, 1);
    control_.setNorthUpBrowsing(false);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(control_.getNorthUpBrowsing());
    Create();
    Paint();
    control_.setHeading(45.0);

    struct Case {
        const char* name;
        void (*set)(MapControlImpl&);
        int events;
    };
    // The order matters, as each case starts from the state the one before it left. "Follow
    // position again" expects 0 because navigation mode has already switched following on, and the
    // last case expects 1 for the same reason.
    const Case cases[] = {
        {"show position again", [](MapControlImpl& c) { c.setShowPosition(false); }, 0},
        {"show raw position", [](MapControlImpl& c) { c.setShowRawPosition(true); }, 1},
        {"north-up browsing off", [](MapControlImpl& c) { c.setNorthUpBrowsing(false); }, 1},
        {"north-up browsing off again", [](MapControlImpl& c) { c.setNorthUpBrowsing(false); }, 0},
        // Follow position and the mode each fire.
        {"navigation mode on", [](MapControlImpl& c) { c.setNavigationMode(true); }, 2},
        {"navigation mode on again", [](MapControlImpl& c) { c.setNavigationMode(true); }, 0},
        {"follow position again", [](MapControlImpl& c) { c.setFollowPosition(true); }, 0},
        {"north-up navigating off", [](MapControlImpl& c) { c.setNorthUpNavigating(false); }, 1},
        {"follow position off", [](MapControlImpl& c) { c.setFollowPosition(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the difference is compared, so events fired by Create, Paint, setHeading or earlier
        // cases do not count.
        const int before = counter.count;
        c.set(control_);
        EXPECT_EQ(counter.count - before, c.events);
    }
    control_.MapChanged().disconnect(&counter);
}

TEST_F(MapControlImplTest, NavigationModeWithNorthUpTurnsToHeadingZero) {
    Create();
    Paint();
    // A heading other than 0 is set first; otherwise the turn to 0 by navigation mode could not be
    // told from no turn at all.
    control_.setHeading(90.0);
    EXPECT_DOUBLE_EQ(control_.getHeading(), 90.0);
    control_.setNavigationMode(true);
    EXPECT_TRUE(control_.isNorthUp());
    EXPECT_TRUE(control_.getFollowPosition());
    EXPECT_DOUBLE_EQ(control_.getHeading(), 0.0);
    // Off again: the browsing option takes the north-up state, the heading stays.
    control_.setNorthUpNavigating(false);
    // North-up navigating is off by now, so 30 degrees is the heading navigation mode is left
    // with, and leaving the mode must not reset it.
    control_.setHeading(30.0);
    control_.setNavigationMode(false);
    EXPECT_FALSE(control_.getNorthUpBrowsing());
    EXPECT_DOUBLE_EQ(control_.getHeading(), 30.0);
}

TEST_F(MapControlImplTest, ScrollingPostsLineMessagesToTheWindow) {
    Create();
    Paint();
    control_.scrollUp();
    control_.scrollRight();
    MSG message;
    // Pump must not run between the scroll calls and these reads, since it would dispatch the
    // posted messages and take them off the queue. Posted messages come out in the order they went
    // in: the vertical one, then the horizontal one.
    ASSERT_TRUE(PeekMessageW(&message, control_.getWindowHandle(), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(SB_LINEUP));
    ASSERT_TRUE(PeekMessageW(&message, control_.getWindowHandle(), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(SB_LINERIGHT));
}

// A view's text, read back after the view has moved elsewhere, centres the view where it was:
// the whole map, a view inside the world, and views reaching beyond the world's southern or
// western edge (the visible area, clipped to the world, would move their centre); the view
// fitted to it gives the same text again. (The fit's scale depends on the scale it starts from:
// its last trial stays in force.)
TEST_F(MapControlImplTest, AViewStateTextRestoresItsView) {
    Create();
    Paint();
    GeoRectF world{};
    ASSERT_TRUE(drawer_->GetMapBounds(world));
    // Centres are given as fractions of the world's size, so the cases do not depend on where the
    // fixture town lies.
    const float w = world.x1 - world.x0;
    const float h = world.y1 - world.y0;
    struct Case {
        const char* name;
        GeoPointF centre; // x 360: the whole map
        double scale;
    } cases[] = {
        {"the whole map", {360.0f, 360.0f}, 0.0},
        {"inside the world", {world.x0 + w / 3, world.y0 + h / 2}, 2.0},
        {"beyond the southern edge", {world.x0 + w / 2, world.y0 + h / 50}, 3.0},
        {"beyond the western edge", {world.x0 + w / 60, world.y0 + h / 2}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.centre.x == 360.0f) {
            control_.showWholeMap();
        } else {
            // Scales are metres per pixel. In the 320-pixel-high window, scale 3.0 shows 160 x 3 =
            // 480 metres south of the centre; in the 240-pixel width, scale 1.5 shows 120 x 1.5 =
            // 180 metres west of it. That is how the two edge cases reach beyond the world.
            control_.setScale(c.scale);
            control_.setCenter(c.centre);
        }
        // The centre is read back from the control instead of taken from the case, because
        // showWholeMap chooses its own and the comparison below is exact.
        const GeoPointF centre = control_.getCenter();
        const std::wstring text = control_.getViewStateText();
        // Moves both centre and scale away, so a setViewStateText that did nothing would fail the
        // comparisons.
        control_.setCenter(GeoPointF{world.x0 + w / 5, world.y0 + h / 5});
        control_.setScale(5.0);
        ASSERT_TRUE(control_.setViewStateText(text)) << testing::PrintToString(text);
        EXPECT_EQ(control_.getCenter().x, centre.x);
        EXPECT_EQ(control_.getCenter().y, centre.y);
        EXPECT_EQ(control_.getViewStateText(), text);
    }
}

TEST_F(MapControlImplTest, ViewStateTextRoundTripsAndRejectsEmptyOrOutsideRectangles) {
    // Without a window there is no view to describe: the text is empty, and even a well-formed
    // text is refused.
    EXPECT_EQ(control_.getViewStateText(), L"");
    EXPECT_FALSE(control_.setViewStateText(L"1|2|3|4|"));
    Create();
    Paint();
    GeoRectF world{};
    ASSERT_TRUE(drawer_->GetMapBounds(world));
    const float w = world.x1 - world.x0;
    const float h = world.y1 - world.y0;
    // The rectangle runs from 1/4 to 1/2 of the world in both directions, which puts its middle at
    // 3/8, the value expected below.
    wchar_t inside[128];
    std::swprintf(inside, 128, L"%f|%f|%f|%f|", world.x0 + w / 4, world.y0 + h / 4,
                  world.x0 + w / 2, world.y0 + h / 2);
    EXPECT_TRUE(control_.setViewStateText(inside));
    // The view is centred on the rectangle (the fit keeps the window's aspect).
    EXPECT_NEAR(control_.getCenter().x, world.x0 + 3 * w / 8, 1e-3f);
    EXPECT_NEAR(control_.getCenter().y, world.y0 + 3 * h / 8, 1e-3f);
    const std::wstring text = control_.getViewStateText();
    // Each of the four numbers is followed by a bar, the last one too, so the count is 4 and not
    // 3.
    EXPECT_EQ(std::count(text.begin(), text.end(), L'|'), 4);

    wchar_t dashed[128];
    std::swprintf(dashed, 128, L"-|%f|%f|%f|", world.y0 + h / 4, world.x0 + w / 2,
                  world.y0 + h / 2);
    wchar_t flat[128];
    std::swprintf(flat, 128, L"%f|%f|%f|%f|", world.x0 + w / 4, world.y0 + h / 4, world.x0 + w / 4,
                  world.y0 + h / 2);
    wchar_t outside[128];
    std::swprintf(outside, 128, L"%f|%f|%f|%f|", world.x0 - w, world.y0 + h / 4, world.x0 + w / 2,
                  world.y0 + h / 2);
    // "-" leaves x0 at 0, outside this world; zero width; partly outside.
    for (const wchar_t* bad :
         {static_cast<const wchar_t*>(dashed), static_cast<const wchar_t*>(flat),
          static_cast<const wchar_t*>(outside)}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        // Goes back to the good rectangle before each bad one, so the whole map seen afterwards is
        // the work of the refused text and not left over from the previous round.
        control_.setViewStateText(inside);
        // A refused text returns false and still changes the view, so callers cannot count on the
        // old view being kept.
        EXPECT_FALSE(control_.setViewStateText(bad));
        // The whole map shows again.
        EXPECT_NEAR(control_.getCenter().x, world.x0 + w / 2, 1e-3f);
        EXPECT_NEAR(control_.getCenter().y, world.y0 + h / 2, 1e-3f);
        EXPECT_GT(control_.getVisibleArea().x1 - control_.getVisibleArea().x0, 0.9f * w);
    }
}

TEST_F(MapControlImplTest, ThreeDViewUsesTheLastTableEntry) {
    Create();
    Paint();
    EXPECT_FALSE(control_.is3DActive());
    control_.set3DView(true);
    EXPECT_TRUE(control_.is3DActive());
    // Last default entry "120-50-54-190-3" in a 320-pixel window: tilt 54 / sqrt(320 x 0.00344).
    MapProjection* projection = control_.GetWindowHost()->LockProjection();
    ASSERT_NE(projection, nullptr);
    // 320 x 0.00344 is 1.1008, its root about 1.049, and 54 / 1.049 about 51.5, held as the whole
    // number 51. From here to UnlockProjection only EXPECT is used: a failing ASSERT would leave
    // the test with the projection still locked.
    EXPECT_EQ(projection->GetTilt(), 51);
    EXPECT_DOUBLE_EQ(projection->GetScale(), 3.0);
    control_.GetWindowHost()->UnlockProjection(false);
    control_.set3DView(false);
    EXPECT_FALSE(control_.is3DActive());
}

// A traffic message feed that counts the overlay providers attaching to it (each one lists
// the stored messages once).
class CountingFeed : public ITrafficMessageFeed {
public:
    MessageEvent& MessageAdded() override { return added_; }
    MessageEvent& MessageRemoved() override { return removed_; }
    ReplacedEvent& MessageReplaced() override { return replaced_; }
    MessageEvent& MessageListed() override { return listed_; }
    // Reports nothing through MessageListed, so the overlay gets no messages; only the request is
    // counted.
    void GetMessages() override { ++listings; }
    int listings = 0;

private:
    MessageEvent added_, removed_, listed_;
    ReplacedEvent replaced_;
};

TEST_F(MapControlImplTest, ASecondWindowReplacesTheFirst) {
    auto* feed = new CountingFeed;
    // The holder owns the feed from here on; the raw pointer is kept just to read the count and is
    // valid as long as the holder is.
    TrafficMessageFeedPtr feedPtr(feed);
    // The lambda returns the holder by value, so each call hands out a further counted reference.
    // It captures the local by reference and must not be called after the test body ends.
    control_.SetOverlaySource([&] { return feedPtr; }, L"\\Prog\\tmc\\");
    Create();
    Paint();
    EXPECT_EQ(feed->listings, 1);
    const IOverlayProvider* provider = control_.GetOverlayProvider().get();
    ASSERT_NE(provider, nullptr);
    const HWND first = control_.getWindowHandle();
    ASSERT_TRUE(IsWindow(first));
    // Called without a destroyMapWindow before it: creating the second window has to tear down the
    // first one, its handle and its overlay provider.
    ASSERT_TRUE(control_.createMapWindow(parent_, 0, 0, 240, 320));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(control_.getWindowHandle()));
    // A new overlay provider on the feed; the first one was detached and freed.
    EXPECT_EQ(feed->listings, 2);
    // Checked against null and not against the old pointer, because a new object may be given the
    // address of a freed one.
    EXPECT_NE(control_.GetOverlayProvider().get(), nullptr);
    // The new window is not ready until its own first paint.
    EXPECT_EQ(control_.getScale(), -1.0);
    Paint();
    EXPECT_GT(control_.getScale(), 0.0);
    EXPECT_TRUE(control_.destroyMapWindow());
    EXPECT_TRUE(control_.GetOverlayProvider().IsEmpty());
    // Only this test's reference is left: neither provider kept the feed.
    EXPECT_EQ(feedPtr.useCount(), 1);
}

GPSPosition PositionAt(const GeoPointF& point) {
    GPSPosition position{};
    position.fix.longitude = point.x;
    position.fix.latitude = point.y;
    // An hdop of 1.0 makes this a position with a fix; the follow test sets -1.0 to get one
    // without.
    position.fix.hdop = 1.0f;
    position.fix.speed = 30;
    for (int i = 0; i < GPSPosition::kInterpolatedPoints; ++i) {
        // The matched points run east in steps of 0.0001 degrees from the given point, so the
        // point at index 3 lies 0.0003 degrees further on. The longitude only grows, which lets a
        // test wait for the marker with "at least the target".
        position.matcherData[i] = GeoPointF{point.x + 0.0001f * static_cast<float>(i), point.y};
        position.matcherText[i] = 0;
    }
    return position;
}

// Pumps the window's messages until the condition holds or ten seconds have passed.
template <typename Condition> bool PumpUntil(Condition condition) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFF00
        // and a current value of 0x100 give 512 milliseconds.
        if (GetTickCount() - start > 10000)
            return false;
        Pump();
        Sleep(1); // polls the condition; the bound above decides failure
    }
    return true;
}

TEST_F(MapControlImplTest, PositionsAreIgnoredUntilTheFirstPaintThenTheMapFollows) {
    // Created without the Create helper, so that no message is dispatched and the window stays
    // unpainted until Paint below.
    ASSERT_TRUE(control_.createMapWindow(parent_, 0, 0, 240, 320));
    control_.setNavigationMode(true);
    const GeoPointF target{control_.getCenter().x + 0.002f, control_.getCenter().y + 0.001f};
    // Before the first paint, without a fix, or at (0, 0): ignored.
    EXPECT_EQ(control_.getScale(), -1.0);
    control_.onNewPosition(PositionAt(target));
    Paint();
    GPSPosition noFix = PositionAt(target);
    noFix.fix.hdop = -1.0f;
    control_.onNewPosition(noFix);
    control_.onNewPosition(PositionAt(GeoPointF{0.0f, 0.0f}));
    // -1.0 means no marker position yet. One check here covers all three ignored positions, since
    // accepting any of them would have changed it.
    EXPECT_EQ(control_.GetMarkerPosition().x, -1.0f);

    control_.onNewPosition(PositionAt(target));
    // 30 km/h selects "20-0.4": 0.4 km across 240 pixels.
    EXPECT_DOUBLE_EQ(control_.getScale(), 0.4 / 240 * 1000);
    // The marker reaches the position while messages are pumped, hence the wait instead of a
    // direct comparison.
    ASSERT_TRUE(PumpUntil([&] { return control_.GetMarkerPosition().x >= target.x; }));
    // The position is kept at the anchor point (120, 204).
    ASSERT_TRUE(PumpUntil([&] {
        // The qualified name calls MapWindow's own GeoToScreen without virtual dispatch. One pixel
        // either way allows for rounding.
        const PixelPoint at =
            control_.GetWindowHost()->MapWindow::GeoToScreen(control_.GetMarkerPosition());
        return std::abs(at.x - 120) <= 1 && std::abs(at.y - 204) <= 1;
    }));
}

TEST_F(MapControlImplTest, PositionsArrivingWhileTheWindowIsDestroyed) {
    Create();
    Paint();
    control_.setNavigationMode(true);
    const GeoPointF centre = control_.getCenter();
    std::atomic<bool> done{false};
    // Positions arrive from a second thread without a pause while this thread destroys, recreates
    // and destroys the window. The index modulo 100 keeps them within 0.00099 degrees of the
    // centre, however long the loop runs.
    std::thread server([&] {
        for (int i = 0; !done.load(); ++i)
            control_.onNewPosition(
                PositionAt(GeoPointF{centre.x + 0.00001f * static_cast<float>(i % 100), centre.y}));
    });
    Pump();
    EXPECT_TRUE(control_.destroyMapWindow());
    Create();
    Paint();
    EXPECT_TRUE(control_.destroyMapWindow());
    // The flag must be set before the join, or the loop would never end. Between starting the
    // thread and joining it the test body uses only EXPECT, because leaving early would destroy a
    // joinable thread and terminate the process.
    done = true;
    server.join();
    EXPECT_EQ(control_.getWindowHandle(), nullptr);
}

} // namespace

namespace {

TestRouteManager* NewTestRoute(RouteManagerPtr& holder) {
    auto* route = new TestRouteManager;
    // The holder takes ownership; the returned raw pointer gives access to the test class's own
    // methods and lives only as long as a holder refers to the route.
    holder = RouteManagerPtr(route);
    return route;
}

// Records the manager's other events.
class EventRecorder {
public:
    // The five signals keep a reference to this object by address. The destructor therefore undoes
    // each connection, and copying is deleted, as a copy would not be connected.
    explicit EventRecorder(MapControlImpl& control) : control_(control) {
        control.TargetPainted().connect(this, &EventRecorder::OnTarget);
        control.ScaleChanged().connect(this, &EventRecorder::OnScale);
        control.PointerDown().connect(this, &EventRecorder::OnDown);
        control.PointerUp().connect(this, &EventRecorder::OnUp);
        control.OverlayPainted().connect(this, &EventRecorder::OnOverlay);
    }
    ~EventRecorder() {
        control_.TargetPainted().disconnect(this);
        control_.ScaleChanged().disconnect(this);
        control_.PointerDown().disconnect(this);
        control_.PointerUp().disconnect(this);
        control_.OverlayPainted().disconnect(this);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    void OnTarget(std::pair<std::int32_t, std::int32_t> size) { targets.push_back(size); }
    void OnScale(double scale) { scales.push_back(scale); }
    void OnDown(MapPointerArgs args) {
        downs.push_back(args.lParam);
        // The byte is stored as it arrived before being overwritten with 1, so a test can see what
        // the control put there first.
        downHandledBefore = *args.handled;
        *args.handled = 1;
    }
    void OnUp(MapPointerArgs args) { ups.push_back(args.lParam); }
    void OnOverlay(HDC) { ++overlays; }

    std::vector<std::pair<std::int32_t, std::int32_t>> targets;
    std::vector<double> scales;
    std::vector<LPARAM> downs;
    std::vector<LPARAM> ups;
    // 0xFF is neither 0 nor 1, so a handler that never ran cannot pass for one that found the byte
    // cleared.
    BYTE downHandledBefore = 0xFF;
    int overlays = 0;

private:
    MapControlImpl& control_;
    vexo::ConnectionList connections_;
};

TEST_F(MapControlImplTest, AnOffscreenWindowPaintsAtOnceAndScrollsWithoutMessages) {
    EventRecorder events(control_);
    ASSERT_TRUE(control_.createMapWindowEx(200, 150, 16));
    EXPECT_EQ(control_.getWindowHandle(), nullptr);
    EXPECT_EQ(control_.getScale(), -1.0);
    Pump();
    control_.invalidate();
    // Exactly one paint: the Pump above caused none, and invalidate painted before it returned,
    // with no messages involved.
    ASSERT_EQ(events.targets.size(), 1u);
    EXPECT_EQ(events.targets[0], std::make_pair(200, 150));
    EXPECT_GT(control_.getScale(), 0.0);
    // The first paint reports the scale once; an unchanged scale is not reported again.
    ASSERT_EQ(events.scales.size(), 1u);
    EXPECT_DOUBLE_EQ(events.scales[0], control_.getScale());

    for (void (MapControlImpl::*scroll)() :
         {&MapControlImpl::scrollUp, &MapControlImpl::scrollDown, &MapControlImpl::scrollLeft,
          &MapControlImpl::scrollRight}) {
        const GeoPointF before = control_.getCenter();
        (control_.*scroll)();
        // Read straight after the call, since without a window the scroll must take effect at
        // once.
        const GeoPointF after = control_.getCenter();
        EXPECT_TRUE(before.x != after.x || before.y != after.y);
        MSG message;
        // PM_NOREMOVE leaves the queue as it is; with a null window this would also find a message
        // posted to the thread itself.
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    }
    control_.zoomIn();
    control_.invalidate();
    ASSERT_EQ(events.scales.size(), 2u);
    // Zooming in means fewer metres per pixel, so the second reported scale is the smaller one.
    EXPECT_LT(events.scales[1], events.scales[0]);
    // Two paints for the two invalidate calls: neither the four scrolls nor zoomIn painted by
    // themselves.
    EXPECT_EQ(events.targets.size(), 2u);
    EXPECT_TRUE(control_.destroyMapWindow());
}

// Blocked roads are marked over the painted map along their shapes; an empty list removes
// the marking.
TEST_F(MapControlImplTest, BlockedRoadsAreMarkedInTheFrameUntilTheListIsEmptied) {
    ASSERT_TRUE(control_.createMapWindowEx(200, 150, 32));
    Pump();
    control_.setCenter(GeoPointF{13.405f, 52.5f});
    test_support::OverlayPixelProbe probe(control_, GeoPointF{13.405f, 52.5f});
    control_.invalidate();
    // CLR_INVALID is what GDI returns for a pixel it cannot read; ruling it out first gives the
    // "not red" check a real colour to work on.
    ASSERT_NE(probe.pixel, CLR_INVALID);
    EXPECT_FALSE(probe.IsRed());

    BlockedRoad road;
    road.linkId = 7;
    // The shape runs from 13.40 to 13.41 along latitude 52.5, so the probed point 13.405 lies at
    // its middle and the marking has to cross it.
    road.shape = {GeoPointF{13.40f, 52.5f}, GeoPointF{13.41f, 52.5f}};
    control_.setBlockedRoads({road});
    ASSERT_EQ(control_.getBlockedRoads().size(), 1u);
    control_.invalidate();
    EXPECT_TRUE(probe.IsRed()) << std::hex << probe.pixel;

    control_.setBlockedRoads({});
    control_.invalidate();
    EXPECT_FALSE(probe.IsRed());
    EXPECT_TRUE(control_.destroyMapWindow());
}

TEST_F(MapControlImplTest, PointerEventsRefireTheWindowsButtonsWithTheHandledByteCleared) {
    EventRecorder events(control_);
    Create();
    Paint();
    const HWND window = control_.getWindowHandle();
    // SendMessageW returns after the window has handled the message, so the recorder can be read
    // without Pump. The coordinates are packed with x in the low word and y in the high word: 10 |
    // (20 << 16) is 1310730.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, static_cast<LPARAM>(10 | (20 << 16)));
    SendMessageW(window, WM_LBUTTONUP, 0, static_cast<LPARAM>(11 | (21 << 16)));
    ASSERT_EQ(events.downs.size(), 1u);
    EXPECT_EQ(events.downs[0], static_cast<LPARAM>(10 | (20 << 16)));
    EXPECT_EQ(events.downHandledBefore, 0);
    ASSERT_EQ(events.ups.size(), 1u);
    EXPECT_EQ(events.ups[0], static_cast<LPARAM>(11 | (21 << 16)));
    EXPECT_GE(events.overlays, 1);
}

TEST_F(MapControlImplTest, OptionSettersWithoutAWindowDoNothingAndWithOneApply) {
    ChangeCounter counter(control_);
    control_.setPaintMode(5);
    control_.setNightMode(true);
    // 2 is the default paint mode; the ignored call must leave it in place and fire nothing.
    EXPECT_EQ(control_.getPaintMode(), 2u);
    EXPECT_FALSE(control_.getNightMode());
    EXPECT_EQ(counter.count, 0);
    Create();
    Paint();
    control_.setPaintMode(5);
    EXPECT_EQ(control_.getPaintMode(), 5u);
    EXPECT_EQ(counter.count, 1);
    control_.setPaintMode(5);
    EXPECT_EQ(counter.count, 1);
    // The fixture map has night styles: the switch succeeds.
    control_.setNightMode(true);
    EXPECT_TRUE(control_.getNightMode());
    // The horizon line is 0 in the flat view and moves down into the window only when the view is
    // tilted.
    EXPECT_EQ(control_.getHorizonLine(), 0);
    control_.set3DView(true);
    EXPECT_GT(control_.getHorizonLine(), 0);
    control_.MapChanged().disconnect(&counter);
}

TEST_F(MapControlImplTest, ZoomToRouteBeforeTheFirstPaintWaitsForIt) {
    RouteManagerPtr routePtr;
    TestRouteManager* route = NewTestRoute(routePtr);
    GeoRectF world{};
    ASSERT_TRUE(drawer_->GetMapBounds(world));
    const float w = world.x1 - world.x0;
    const float h = world.y1 - world.y0;
    // The two targets span 0.4 to 0.5 of the width and 0.4 to 0.45 of the height. The middle of
    // that box, 0.45 and 0.425, is where the view has to end up.
    route->add(GeoPointF{world.x0 + w * 0.4f, world.y0 + h * 0.4f});
    route->add(GeoPointF{world.x0 + w * 0.5f, world.y0 + h * 0.45f});
    control_.setRoute(routePtr);
    EXPECT_TRUE(control_.hasRoute());
    ASSERT_TRUE(control_.createMapWindow(parent_, 0, 0, 240, 320));
    const GeoPointF before = control_.getCenter();
    control_.zoomToRoute();
    // Not ready: remembered, and carried out at the first paint.
    EXPECT_EQ(control_.getCenter().x, before.x);
    Paint();
    EXPECT_NEAR(control_.getCenter().x, world.x0 + w * 0.45f, 1e-4f);
    EXPECT_NEAR(control_.getCenter().y, world.y0 + h * 0.425f, 1e-4f);
    const GeoRectF area = control_.getVisibleArea();
    EXPECT_LT(area.x1 - area.x0, 0.5f * w);
    // The route is 0.1 w wide, and the view must show at least one and a half times that, less 5
    // percent: 0.95 x 0.1 x 1.5 = 0.1425 w. With the upper bound of 0.5 w this also rules out the
    // whole map.
    EXPECT_GE(area.x1 - area.x0, 0.95f * 0.1f * w * 1.5f);
}

} // namespace
