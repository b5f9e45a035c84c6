// The map view over a recording map control and fake managers: its set-up, the visibility
// rules of its panes and buttons, the screen without a map, the guidance texts and panes,
// and the library's events fired on their own threads while the view goes away.

#include "ui/views/CMapView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ManagersCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CUnitFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ManagersCore;
using test_support::ProgramBed;

// Reads the window's own WS_VISIBLE bit, so a pane counts as shown even while its parent is
// hidden, which IsWindowVisible would deny. A control whose window was not created counts as
// hidden.
bool Shown(const CWnd& window) {
    return window.m_hWnd != nullptr && (GetWindowLongW(window.m_hWnd, GWL_STYLE) & WS_VISIBLE);
}

// The private messages of one kind waiting in the queue, taken out: their wParams.
std::vector<WPARAM> TakePosted(HWND window, UINT message) {
    // Takes messages without dispatching them, so the view's handler does not run for them. A test
    // that wants the effect as well sends the same message by hand afterwards. It must run on the
    // thread that owns the window, since PeekMessageW sees only the calling thread's queue.
    std::vector<WPARAM> taken;
    MSG msg{};
    // The same value as lower and upper bound of the filter leaves messages of other kinds waiting
    // in their order.
    while (PeekMessageW(&msg, window, message, message, PM_REMOVE))
        taken.push_back(msg.wParam);
    return taken;
}

// Builds a sentence with fixed distances and time, so tests can expect 250 in the distance pane. A
// negative firstItemType gives a sentence without items.
AdviceSentencePtr Advice(const std::wstring& street, std::int32_t firstItemType = -1) {
    AdviceSentence::Fields fields;
    fields.nextStreet = street;
    fields.manoeuvreDistance = 250;
    fields.stopDistance = 1200;
    fields.stopTime = 90;
    // Zero is a real item type and makes an item; only negative values mean none.
    if (firstItemType >= 0) {
        auto* item = new AdviceItem;
        item->type = firstItemType;
        fields.items.push_back(AdviceItemPtr(item));
    }
    return AdviceSentencePtr(new AdviceSentence(std::move(fields)));
}

// A position report for OnGpsInfo. The tests use status 2 as a fix and 1 as a lost one. The speed
// is 50 in each report, so the expected speed text can be computed.
GPSInfo Fix(std::int32_t status, std::int32_t heading = 0, std::int32_t altitude = 0) {
    GPSInfo info;
    info.status = status;
    info.heading = heading;
    info.altitude = altitude;
    info.speed = 50;
    return info;
}

// Runs each test against a whole program. bed_ owns it; core_ and view_ are plain pointers into it
// and are valid only until the next Start or TearDown.
class CMapViewTest : public ::testing::Test {
protected:
    void SetUp() override { Start(true); }
    // The program closes first, so its view is gone before the settings change. The units and
    // g_scrollMode are shared by the whole process and would otherwise carry over into the next
    // test.
    void TearDown() override {
        bed_.reset();
        CUnitFormatter::SetUnits(false, false);
        COverlayPicture::SetUnits(false, false);
        g_scrollMode = 0;
    }
    // May be called again inside a test: it closes the running program, builds a new one and sets
    // core_ and view_ afresh. Pointers and handles taken before the call are stale after it.
    void Start(bool mapOpen) {
        bed_.reset();
        // Must be set before the bed is built, because the factory below reads the member when the
        // core is made.
        openMap_ = mapOpen;
        bed_ = std::make_unique<ProgramBed>("", [this](NavLibCorePtr& out, const std::uint32_t* b) {
            ManagersCore::Factory()(out, b);
            ManagersCore::Made()->mapOpen = openMap_;
        });
        core_ = ManagersCore::Made();
        view_ = dynamic_cast<CMapView*>(bed_->Frame()->GetMapView());
        ASSERT_NE(view_, nullptr);
        // Handles what the set-up posted, so that a test starts from a settled view.
        test_support::PumpMessages();
    }
    CStrVanDoc& Document() { return *bed_->Document(); }

    bool openMap_ = true;
    std::unique_ptr<ProgramBed> bed_;
    ManagersCore* core_ = nullptr;
    CMapView* view_ = nullptr;
};

RUVATO_THREADED_SUITE(CMapViewTest);

// Start has already run the set-up, so its calls stand in the log. Taking them empties the log,
// which lets the second half show that a repeated set-up calls nothing.
TEST_F(CMapViewTest, SetUpMakesTheMapWindowAndTheSecondSetUpChangesNothing) {
    const std::vector<std::string> calls = core_->map->log.Take();
    auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    const CLayoutResolution& screen = CLayoutResolution::Instance();
    // The log writes these numbers with six decimals, so 0.32 must be expected as 0.320000.
    EXPECT_TRUE(has("setScaleLimits(0.320000,20179.000000)"));
    EXPECT_TRUE(has("createMapWindow(0,0," + std::to_string(screen.GetScreenWidth()) + "," +
                    std::to_string(screen.GetScreenHeight()) + ")"));
    EXPECT_TRUE(has("setDrawRequestFlag(true)"));
    // No valid fix: the last visible area comes back.
    EXPECT_TRUE(has("setViewStateText(" +
                    std::string(Document().strVan.lastVisibleArea.begin(),
                                Document().strVan.lastVisibleArea.end()) +
                    ")"));
    EXPECT_TRUE(has("setNightMode(false)"));
    EXPECT_TRUE(GetWindowLongW(core_->map->window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(view_->m_initialised, 1);
    EXPECT_NE(view_->m_schematic.m_hWnd, nullptr);
    EXPECT_EQ(GetWindowLongW(view_->m_signpost.m_hWnd, GWL_ID), 2010);
    EXPECT_EQ(GetWindowLongW(view_->m_closeToolsButton.m_hWnd, GWL_ID), 1075);
    EXPECT_TRUE(view_->m_northButton.IsCheckBox());

    // Handles are compared because a window made a second time would have another handle, even if
    // it looked the same.
    const HWND schematic = view_->m_schematic.m_hWnd;
    const HWND map = core_->map->window;
    view_->OnInitialUpdate();
    test_support::PumpMessages();
    EXPECT_TRUE(core_->map->log.Take().empty());
    EXPECT_EQ(view_->m_schematic.m_hWnd, schematic);
    EXPECT_EQ(core_->map->window, map);
}

TEST_F(CMapViewTest, WithoutAMapTheViewIsGreyAndTheMapWindowHidden) {
    Start(false);
    EXPECT_FALSE(GetWindowLongW(core_->map->window, GWL_STYLE) & WS_VISIBLE);
    // UpdateWindow paints before it returns, so the pixel can be read at once without pumping
    // messages.
    view_->Invalidate(false);
    view_->UpdateWindow();
    // The pixel is read from the screen itself, so the view must lie uncovered at this point;
    // hence the change from client to screen coordinates.
    HDC screen = GetDC(nullptr);
    POINT inside{100, 150};
    ClientToScreen(view_->m_hWnd, &inside);
    // A COLORREF holds blue, green and red in that order, but grey has three equal bytes, so the
    // order does not matter here.
    EXPECT_EQ(GetPixel(screen, inside.x, inside.y), 0x808080u);
    ReleaseDC(nullptr, screen);
    // A map opened later shows the window and fits the view to the route.
    core_->map->log.Take();
    // Hint 4 announces the opened map. The test changes nothing else, so showing the window and
    // the zoom to the route both come from this update.
    view_->OnUpdate(nullptr, 4, nullptr);
    EXPECT_TRUE(GetWindowLongW(core_->map->window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(core_->map->log.Contains("zoomToRoute"));
}

// The visibility rules over mode, navigation, closed tools, the demo, DistToNextDest and the
// frame's history.
TEST_F(CMapViewTest, VisibilityTable) {
    // One row is a state of the program and the controls expected in it. The flags are positional:
    // five for the state after the mode, then nine expectations in the order declared here.
    struct Case {
        const char* name;
        std::uint8_t mode;
        bool navigating, toolsClosed, demo, distToNextDest, history;
        // Expected: guidance (distance pane), next-stop pane, destination pane, north,
        // scrollmode, zoom buttons and strip, select, gps and battery, back.
        bool distance, nextInfo, routeInfo, north, scrollMode, zoom, select, gps, back;
    };
    // Rows differ in few inputs, so a failure points to one rule. With navigation on, closing the
    // tools in follow mode keeps the distance and next-stop panes but hides north, scrollmode, gps
    // and battery. Scroll mode hides the guidance even while navigating, and shows the back button
    // without any history.
    const Case cases[] = {
        {"follow, idle", 0, false, false, false, true, false, //
         false, false, false, true, true, false, false, true, false},
        {"follow, navigating, next stop", 0, true, false, false, true, false, //
         true, true, false, true, true, false, false, true, false},
        {"follow, navigating, destination", 0, true, false, false, false, false, //
         true, false, true, true, true, false, false, true, false},
        {"follow, tools closed", 0, true, true, false, true, false, //
         true, true, false, false, false, false, false, false, false},
        {"follow, demo", 0, false, false, true, true, false, //
         false, false, false, false, false, false, false, true, false},
        {"follow, history", 0, false, false, false, true, true, //
         false, false, false, true, true, false, false, true, true},
        {"scroll", 1, true, false, false, true, false, //
         false, false, false, true, false, true, true, false, true},
        {"scroll, tools closed", 1, true, true, false, true, false, //
         false, false, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh program: the tools command toggles, and a destination pane once
        // shown can stay when distToNextDest changes, so a used view would bring the previous
        // row's state along.
        Start(true);
        // Going to the main menu puts an entry into the frame's history. The map view is then
        // refreshed directly, although another view has been opened over it.
        if (c.history) {
            bed_->Frame()->ShowMainMenuView(true);
            test_support::PumpMessages();
            ASSERT_FALSE(bed_->Frame()->IsHistoryEmpty());
        }
        core_->routing->navigating = c.navigating;
        core_->drawer->main = true;
        Document().demoRunning = c.demo;
        Document().mapview.distToNextDest = c.distToNextDest;
        // The command goes through the message map as a click on the button would. It toggles, so
        // it is sent just once, and only for rows with closed tools.
        if (c.toolsClosed)
            view_->SendMessage(WM_COMMAND, CMapView::kCloseToolsId);
        g_scrollMode = c.mode;
        // Refresh applies the rules to the state set above, so all inputs must be in place before
        // it.
        view_->Refresh();
        test_support::PumpMessages();
        EXPECT_EQ(Shown(view_->m_distance), c.distance);
        EXPECT_EQ(Shown(view_->m_toStreet), c.distance);
        EXPECT_EQ(Shown(view_->m_fromStreet), c.distance);
        EXPECT_EQ(Shown(view_->m_infoBar), c.distance);
        EXPECT_EQ(Shown(view_->m_schematic), c.distance);
        EXPECT_EQ(Shown(view_->m_nextInfo), c.nextInfo);
        EXPECT_EQ(Shown(view_->m_routeInfo), c.routeInfo);
        EXPECT_EQ(Shown(view_->m_northButton), c.north);
        EXPECT_EQ(Shown(view_->m_scrollModeButton), c.scrollMode);
        EXPECT_EQ(Shown(view_->m_zoomInButton), c.zoom);
        EXPECT_EQ(Shown(view_->m_zoomOutButton), c.zoom);
        EXPECT_EQ(Shown(view_->m_zoomIndicator), c.zoom);
        // The centre button has no column of its own: it follows the zoom buttons, as the battery
        // below follows the gps button.
        EXPECT_EQ(Shown(view_->m_centerButton), c.zoom);
        EXPECT_EQ(Shown(view_->m_scrollSelectButton), c.select);
        EXPECT_EQ(Shown(CBaseView::Status().gps), c.gps);
        EXPECT_EQ(Shown(CBaseView::Status().battery), c.gps);
        EXPECT_EQ(Shown(CBaseView::Status().back), c.back);
        // No row expects the second junction picture; the test of the route calculation covers it.
        EXPECT_FALSE(Shown(view_->m_secondSchematic));
    }
}

// Unlike the table, this changes the setting on a view already in use: the next-stop pane is
// added, and the destination pane shown earlier is not taken away.
TEST_F(CMapViewTest, DistToNextDestTurnedOnShowsTheNextStopAndKeepsTheDestinationPane) {
    core_->routing->navigating = true;
    Document().mapview.distToNextDest = false;
    view_->Refresh();
    EXPECT_TRUE(Shown(view_->m_routeInfo));
    EXPECT_FALSE(Shown(view_->m_nextInfo));
    Document().mapview.distToNextDest = true;
    view_->Refresh();
    EXPECT_TRUE(Shown(view_->m_nextInfo));
    EXPECT_TRUE(Shown(view_->m_routeInfo));
    // Reopening the tools after closing them shows north and scrollmode again.
    view_->SendMessage(WM_COMMAND, CMapView::kCloseToolsId);
    EXPECT_FALSE(Shown(view_->m_northButton));
    view_->SendMessage(WM_COMMAND, CMapView::kCloseToolsId);
    EXPECT_TRUE(Shown(view_->m_northButton));
    EXPECT_TRUE(Shown(view_->m_scrollModeButton));
}

TEST_F(CMapViewTest, StreetTexts) {
    struct Case {
        const wchar_t* street;
        const wchar_t* shown;
    };
    // The part after the tilde is dropped and the long junction words are shortened:
    // "Autobahnkreuz Nord~Dortmund West" becomes "AK Nord". A bracketed number gets the word Exit
    // before it, but only when the brackets are in the right order; "] West [" stays as it is. An
    // empty street empties the pane.
    const Case cases[] = {
        {L"Autobahnkreuz Nord~Dortmund West", L"AK Nord"},
        {L"Ausfahrt [12] Hafen", L"Ausfahrt Exit 12 Hafen"},
        {L"Ring ] West [ Ost", L"Ring ] West [ Ost"},
        {L"Anschlussstelle Mitte", L"AS Mitte"},
        {L"Autobahndreieck Sued", L"AD Sued"},
        {L"", L""},
    };
    // Text 298 supplies the word put before a bracketed exit number. It has to be loaded before
    // the advices, which build their street text as they arrive.
    test_support::TextModule texts("298 Exit\n");
    view_->OnLanguageChanged(texts.Handle());
    for (const Case& c : cases) {
        view_->OnNewAdvice(Advice(c.street));
        EXPECT_EQ(view_->m_toStreet.GetText(), c.shown);
    }
    // The last advice had an empty street, and guidance is still active: the street text does not
    // decide it.
    EXPECT_EQ(view_->m_guidanceActive, 1);
    EXPECT_EQ(view_->m_distance.GetDistance(), 250);
    EXPECT_EQ(view_->m_nextInfo.GetDistanceText().empty(), false);
    // The six repaints of an advice, in order, carry the panes' windows.
    view_->OnNewAdvice(Advice(L"Main Street"));
    TakePosted(view_->m_hWnd, CMapView::kRepaintChild); // the earlier advices'
    // The same advice again must still request all six repaints. Emptying the queue just before
    // makes the list below the work of this one call.
    view_->OnNewAdvice(Advice(L"Main Street"));
    const std::vector<WPARAM> repaints = TakePosted(view_->m_hWnd, CMapView::kRepaintChild);
    const std::vector<WPARAM> expected = {
        reinterpret_cast<WPARAM>(view_->m_routeInfo.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_nextInfo.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_toStreet.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_distance.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_schematic.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_secondSchematic.m_hWnd)};
    EXPECT_EQ(repaints, expected);
}

// The item type kNoArms marks the special manoeuvre. It hides the junction picture although
// navigation is on and the drawer's main flag is set, and the next ordinary advice brings the
// picture back at the following Refresh.
TEST_F(CMapViewTest, AnArrivalAdviceHidesTheJunctionPicturesWhileItIsCurrent) {
    core_->routing->navigating = true;
    core_->drawer->main = true;
    view_->OnNewAdvice(Advice(L"Mill Street", AdviceItem::kNoArms));
    EXPECT_EQ(view_->m_specialManoeuvre, 1);
    EXPECT_TRUE(view_->m_distance.IsStraight());
    view_->Refresh();
    EXPECT_FALSE(Shown(view_->m_schematic));
    // Type 0 gives this sentence an item of an ordinary kind; leaving the argument out would give
    // it no item at all.
    view_->OnNewAdvice(Advice(L"Mill Street", 0));
    EXPECT_EQ(view_->m_specialManoeuvre, 0);
    view_->Refresh();
    EXPECT_TRUE(Shown(view_->m_schematic));
}

TEST_F(CMapViewTest, CompassSectors) {
    struct Case {
        int heading;
        int sector;
    };
    // Eight sectors of about 45 degrees lie centred on the compass points, so North spans the
    // wrap: 337 to 360 and 0 to 21 all give 0. The pairs 21 and 22, and 336 and 337, pin its two
    // edges. A heading of -100 has no sector and gives -1.
    const Case cases[] = {{0, 0},   {21, 0},  {22, 1},  {90, 2},  {180, 4},
                          {270, 6}, {336, 7}, {337, 0}, {360, 0}, {-100, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CMapView::CompassSector(c.heading), c.sector) << c.heading;
    // Through the GPS handler: a sector is shown, north-up shows North, an unknown sector
    // leaves the direction.
    GPSInfo fix = Fix(2, 336);
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_infoBar.GetDirection(), 7);
    fix.heading = -100;
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_infoBar.GetDirection(), 7);
    // A heading of 90 alone would give sector 2. With north up the bar must show 0 whatever the
    // heading.
    core_->map->northUp = true;
    fix.heading = 90;
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_infoBar.GetDirection(), 0);
}

TEST_F(CMapViewTest, Altitudes) {
    struct Case {
        int metres;
        bool imperial, feet;
        int language;
        const wchar_t* text;
    };
    // Results are cut, not rounded. 100 m is 109.36 yards, shown as 109, and the feet are three
    // times those whole yards: 327, where a direct conversion would give 328. Metric values change
    // to kilometres at 10000 m, while 9999 stays in metres with a leading space. Language 21
    // writes miles as "mi" instead of "mls".
    const Case cases[] = {
        {100, true, false, 2, L"109 yd"},      {100, true, true, 2, L"327 ft"},
        {20000, true, false, 2, L"12 mls"},    {20000, true, false, 21, L"12 mi"},
        {9999, false, false, 2, L" 9999 m"},   {10000, false, false, 2, L"10 km"},
        {-5000, false, false, 2, L" -5000 m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMapView::AltitudeText(c.metres, c.imperial, c.feet, c.language), c.text)
            << c.metres;
    // The compass bar takes the unit settings of the document.
    CUnitFormatter::SetUnits(true, true);
    GPSInfo fix = Fix(2, 0, 100);
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_infoBar.GetLengthText(), L"327 ft");
    EXPECT_EQ(view_->m_infoBar.GetSpeedText(), CUnitFormatter::FormatSpeed(50, true));
}

TEST_F(CMapViewTest, LosingTheFixShowsDashesAndRefreshesOnce) {
    const HWND window = view_->m_hWnd;
    // Drops refreshes left from the set-up, so the counts below belong to the reports of this
    // test.
    TakePosted(window, CMapView::kRefresh);
    GPSInfo fix = Fix(2);
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(TakePosted(window, CMapView::kRefresh).size(), 1u);
    // A second report with the same status changes nothing in the layout, so it must not ask for
    // another refresh.
    view_->OnGpsInfo(&fix);
    EXPECT_TRUE(TakePosted(window, CMapView::kRefresh).empty());
    GPSInfo lost = Fix(1);
    view_->OnGpsInfo(&lost);
    EXPECT_EQ(TakePosted(window, CMapView::kRefresh).size(), 1u);
    const std::wstring zero = CUnitFormatter::FormatSpeed(0, false);
    // Only the first character of the zero speed is replaced by dashes, so the unit after it stays
    // on the bar.
    EXPECT_EQ(view_->m_infoBar.GetSpeedText(), L"---" + zero.substr(1));
    TakePosted(window, CMapView::kRepaintChild);
    // With the dashes already shown, another lost report must request nothing, neither a refresh
    // nor a repaint of a pane.
    view_->OnGpsInfo(&lost);
    EXPECT_TRUE(TakePosted(window, CMapView::kRefresh).empty());
    EXPECT_TRUE(TakePosted(window, CMapView::kRepaintChild).empty());
    EXPECT_EQ(view_->m_lastFixState, 1);
}

TEST_F(CMapViewTest, TheFromStreetTakesTheRoadTextOfARampOrAnUnnamedRoad) {
    GPSInfo fix = Fix(2);
    fix.street = L"Mill Street";
    fix.roadText = L"B 12";
    fix.city = L"Harwick";
    // With road value 1020 the road text goes before the street name; with 1001 below, the street
    // stands alone.
    fix.roadValue = 1020;
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_fromStreet.GetText(), L"B 12 Mill Street");
    fix.roadValue = 1001;
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_fromStreet.GetText(), L"Mill Street");
    // The road value is still 1001, so the empty street alone brings the road text back, now
    // followed by the city.
    fix.street.clear();
    view_->OnGpsInfo(&fix);
    EXPECT_EQ(view_->m_fromStreet.GetText(), L"B 12 Harwick");
}

TEST_F(CMapViewTest, ASignpostOfIdMinusOneHidesThePaneAndRepaintsTheControlsUnderIt) {
    const HWND window = view_->m_hWnd;
    AdviceInfo sign;
    sign.elementId = 4;
    sign.nameText = L"Harwick";
    sign.roadNumber = L"A7";
    sign.listTexts = {L"Centre"};
    view_->OnSignpostInfo(&sign);
    // The handler only posts the wish with 1 for show. TakePosted has removed that message, so the
    // next line sends it by hand to make the pane appear.
    EXPECT_EQ(TakePosted(window, CMapView::kShowSignpost), std::vector<WPARAM>{1});
    view_->SendMessage(CMapView::kShowSignpost, 1);
    EXPECT_TRUE(Shown(view_->m_signpost));
    EXPECT_EQ(view_->m_signpost.GetRoadNumber(), L"A7");
    EXPECT_EQ(view_->m_signpostWanted, 1);

    // A default AdviceInfo carries the id that means no signpost, so the posted wish is 0.
    AdviceInfo none;
    view_->OnSignpostInfo(&none);
    EXPECT_EQ(TakePosted(window, CMapView::kShowSignpost), std::vector<WPARAM>{0});
    TakePosted(window, CMapView::kRepaintChild);
    view_->SendMessage(CMapView::kShowSignpost, 0);
    EXPECT_FALSE(Shown(view_->m_signpost));
    EXPECT_EQ(view_->m_signpostWanted, 0);
    CBaseView::StatusControls& status = CBaseView::Status();
    // Hiding the signpost uncovers the controls beneath it, so each is repainted, with the
    // signpost itself last. The comparison fixes the order too.
    const std::vector<WPARAM> expected = {
        reinterpret_cast<WPARAM>(status.battery.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_closeToolsButton.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_scrollModeButton.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_northButton.m_hWnd),
        reinterpret_cast<WPARAM>(status.gps.m_hWnd),
        reinterpret_cast<WPARAM>(view_->m_signpost.m_hWnd)};
    EXPECT_EQ(TakePosted(window, CMapView::kRepaintChild), expected);
}

// Follows one calculation from start to finish. While m_routeCalculating is set, a change of the
// junction pictures must leave both panes hidden, even when the message about it is handled later.
TEST_F(CMapViewTest, NoJunctionPicturesWhileARouteIsCalculated) {
    std::thread routing([&] { view_->OnRouteCalculationStarted(0); });
    // Joining without pumping ends only because the handler never waits for the user-interface
    // thread; a sent message would block both threads. The flag and the map call are complete at
    // this point, while the distance pane changes only once messages are pumped.
    routing.join();
    EXPECT_EQ(view_->m_routeCalculating, 1);
    EXPECT_TRUE(core_->map->log.Contains("setInterpolation(false)"));
    test_support::PumpMessages();
    EXPECT_TRUE(view_->m_distance.IsNewRoute());
    std::thread drawer([&] { core_->drawer->schematicChangedEvent.emit(0x0001); });
    drawer.join();
    test_support::PumpMessages();
    EXPECT_FALSE(Shown(view_->m_schematic));
    EXPECT_FALSE(Shown(view_->m_secondSchematic));

    view_->OnRouteCalculationFinished();
    EXPECT_EQ(view_->m_routeCalculating, 0);
    // The same word as before, so the finished calculation is the only reason why the pictures now
    // appear.
    core_->drawer->schematicChangedEvent.emit(0x0001);
    test_support::PumpMessages();
    EXPECT_TRUE(Shown(view_->m_schematic));
    EXPECT_TRUE(Shown(view_->m_secondSchematic));
    // The arrival's word hides both.
    core_->drawer->schematicChangedEvent.emit(0x0100);
    test_support::PumpMessages();
    EXPECT_FALSE(Shown(view_->m_schematic));
}

TEST_F(CMapViewTest, NavigationEndingEmptiesTheAdvicesAndStartingClearsThePanes) {
    view_->OnNewAdvice(Advice(L"Mill Street"));
    // Kept for comparison: the start of a navigation must replace this text, whatever the cleared
    // pane shows instead.
    const std::wstring during = view_->m_nextInfo.GetDistanceText();
    std::thread routing([&] { core_->routing->navigationStateChanged.emit(false); });
    routing.join();
    // The posted value is the reverse of the event's: false, navigation over, arrives as 1, and a
    // start arrives as 0.
    EXPECT_EQ(TakePosted(view_->m_hWnd, CMapView::kNavigationState), std::vector<WPARAM>{1});
    view_->SendMessage(CMapView::kNavigationState, 1);
    EXPECT_TRUE(core_->routing->log.Contains("clearAdviceList"));
    EXPECT_EQ(view_->m_guidanceActive, 0);
    view_->SendMessage(CMapView::kNavigationState, 0);
    EXPECT_NE(view_->m_nextInfo.GetDistanceText(), during);
}

TEST_F(CMapViewTest, AStopDrivenOverRecalculatesOnlyWithDriveOver) {
    const HWND window = view_->m_hWnd;
    // Removes requests left from the set-up, so what is found later comes from targetReached.
    TakePosted(window, CMapView::kRecalculateRoute);
    Document().routing.driveOver = false;
    view_->OnUpdate(nullptr, 5, nullptr); // the settings applied
    std::thread first([&] { core_->routing->targetReached.emit(); });
    first.join();
    EXPECT_TRUE(TakePosted(window, CMapView::kRecalculateRoute).empty());
    Document().routing.driveOver = true;
    view_->OnUpdate(nullptr, 5, nullptr);
    std::thread second([&] { core_->routing->targetReached.emit(); });
    second.join();
    EXPECT_EQ(TakePosted(window, CMapView::kRecalculateRoute).size(), 1u);
}

TEST_F(CMapViewTest, RepaintMessagesSkipWhatIsNoWindow) {
    const HWND pane = view_->m_toStreet.m_hWnd;
    // A hidden or empty window has no update region, so the pane is first made visible and given a
    // size. Pumping then finishes its painting, and the invalidation after that is the only paint
    // left open.
    core_->routing->navigating = true;
    view_->Refresh();
    SetWindowPos(pane, nullptr, 0, 200, 100, 20, SWP_NOZORDER);
    test_support::PumpMessages();
    InvalidateRect(pane, nullptr, TRUE);
    RECT update{};
    // A null handle means all windows to some Win32 calls, so it must be skipped. The pane's open
    // update region shows that nothing was repainted. No messages are pumped here, as an ordinary
    // paint would close the region too.
    view_->SendMessage(CMapView::kRepaintChild, 0);
    EXPECT_TRUE(GetUpdateRect(pane, &update, FALSE));
    // Created and destroyed at once to get a handle that once was a window, as when a pane goes
    // away before its repaint message is handled.
    HWND gone = CreateWindowExW(0, AfxRegisterWndClass(0), L"", WS_CHILD, 0, 0, 4, 4, view_->m_hWnd,
                                nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    view_->SendMessage(CMapView::kRepaintChild, reinterpret_cast<WPARAM>(gone));
    EXPECT_TRUE(GetUpdateRect(pane, &update, FALSE));
    // For a live window the handler paints before SendMessage returns, so the update region is
    // already empty on the next line.
    view_->SendMessage(CMapView::kRepaintChild, reinterpret_cast<WPARAM>(pane));
    EXPECT_FALSE(GetUpdateRect(pane, &update, FALSE));
}

TEST_F(CMapViewTest, AHandedOverTargetStopsTheNavigationAndReturningToTheMapFollows) {
    core_->routing->navigating = true;
    view_->OnExternalTarget();
    EXPECT_TRUE(core_->routing->log.Contains("stopNavigation"));
    EXPECT_TRUE(core_->map->log.Contains("resetRouteDisplay"));
    // The second half compares the whole log, so the stop's calls are removed and navigation is
    // switched on again.
    core_->routing->log.Take();
    core_->routing->navigating = true;
    g_scrollMode = 1;
    view_->ReturnToMap();
    EXPECT_EQ(g_scrollMode, 0);
    // Comparing the full list shows that returning to the map only stops the speaker and then
    // requests new advices, in this order, without ending navigation.
    EXPECT_EQ(core_->routing->log.Take(),
              (std::vector<std::string>{"stopSpeaker", "RequestAdvices"}));
    // Another view's way back to the map sets follow mode too.
    g_scrollMode = 1;
    bed_->Frame()->ShowMainMenuView(false);
    test_support::PumpMessages();
    // FromHandlePermanent yields only the object already attached to the window, never a temporary
    // CWnd, so the cast sees the real view class.
    auto* other =
        dynamic_cast<CBaseView*>(CWnd::FromHandlePermanent(bed_->Frame()->GetMainMenuViewWindow()));
    ASSERT_NE(other, nullptr);
    other->ReturnToMap();
    EXPECT_EQ(g_scrollMode, 0);
}

// Only the active map view hears the map's paints and taps and the GPS dialog; leaving it
// keeps the visible area in the document.
TEST_F(CMapViewTest, ActivationConnectsTheMapsPaintsAndTheGpsDialogsEvents) {
    auto paints = [&] { return core_->map->OverlayPainted().event()->connectionCount(); };
    CGpsStatusButton& gps = CBaseView::Status().gps;
    EXPECT_EQ(paints(), 2u); // the overlays and the crosshair
    EXPECT_EQ(core_->map->PointerUp().event()->connectionCount(), 1u);
    // These sizes are asserted, not just expected, because front() on an empty container below
    // would be undefined.
    ASSERT_EQ(gps.beforeDialog.size(), 1u);
    ASSERT_EQ(gps.afterDialog.size(), 1u);
    core_->map->log.Take();
    // The hooks are called directly in place of opening the dialog: the marker is suppressed
    // before it, then released after it together with a request for a big update.
    gps.beforeDialog.front()();
    TakePosted(view_->m_hWnd, CMapView::kBigUpdate);
    gps.afterDialog.front()();
    EXPECT_EQ(core_->map->log.Take(),
              (std::vector<std::string>{"suppressMarker", "releaseMarker"}));
    EXPECT_EQ(TakePosted(view_->m_hWnd, CMapView::kBigUpdate).size(), 1u);

    bed_->Frame()->ShowMainMenuView(false);
    test_support::PumpMessages();
    EXPECT_EQ(paints(), 0u);
    EXPECT_EQ(core_->map->PointerUp().event()->connectionCount(), 0u);
    EXPECT_TRUE(gps.beforeDialog.empty());
    EXPECT_EQ(Document().strVan.lastVisibleArea, L"1|2|3|4|");
    // The library's guidance still reaches the hidden view's panes.
    view_->OnNewAdvice(Advice(L"Elm Avenue"));
    EXPECT_EQ(view_->m_toStreet.GetText(), L"Elm Avenue");
    bed_->Frame()->ShowMapView(false, true);
    test_support::PumpMessages();
    // The same counts as at the beginning: coming back connects once and leaves no double
    // handlers.
    EXPECT_EQ(paints(), 2u);
    EXPECT_EQ(gps.afterDialog.size(), 1u);
}

TEST_F(CMapViewTest, SettingsReachTheMapAndTheOverlayUnits) {
    // The formatter and the overlay pictures keep separate unit settings; hint 5 must carry the
    // first over to the second.
    CUnitFormatter::SetUnits(true, true);
    Document().automode.autoZoom2d = 2;
    Document().automode.autoZoom3d = 3;
    Document().mapview.showPois = false;
    core_->map->log.Take();
    view_->OnUpdate(nullptr, 5, nullptr);
    EXPECT_TRUE(COverlayPicture::Imperial());
    EXPECT_TRUE(COverlayPicture::Feet());
    const std::vector<std::string> calls = core_->map->log.Take();
    // The zoom tables are wide strings in the document and narrow ones in the log, so the expected
    // call is built from the narrowed characters.
    const std::string tables =
        "setZoomTables(" +
        std::string(Document().automode.lowZoom.begin(), Document().automode.lowZoom.end()) + "," +
        std::string(Document().automode.zoom3d.begin(), Document().automode.zoom3d.end()) + ")";
    EXPECT_NE(std::find(calls.begin(), calls.end(), tables), calls.end());
    // The two automatic zooms are mapped separately: 2 turns one on and 3 turns it off, so 2 and 3
    // give true and false.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setAutoZoom(true,false)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setShowPOIs(false)"), calls.end());
    Document().automode.autoZoom2d = 3;
    view_->OnUpdate(nullptr, 5, nullptr);
    EXPECT_TRUE(core_->map->log.Contains("setAutoZoom(false,false)"));
    EXPECT_FALSE(core_->map->log.Contains("setZoomTables(" + tables));
    // A value that is neither 2 nor 3 must leave the map's automatic zoom alone, so no such call
    // may appear.
    Document().automode.autoZoom2d = 7;
    core_->map->log.Take();
    view_->OnUpdate(nullptr, 5, nullptr);
    for (const std::string& call : core_->map->log.Take())
        EXPECT_EQ(call.rfind("setAutoZoom", 0), std::string::npos) << call;
}

// Library threads fire every event the view listens to while the user-interface thread ends
// the program: no deadlock (the handlers never wait for the user-interface thread), and
// once the view has disconnected no handler of it runs again.
TEST_F(CMapViewTest, EventsFiredOnLibraryThreadsWhileTheViewDisconnects) {
    // Counted references keep the fakes alive after the program has closed, because the threads go
    // on emitting on them.
    vexo::RefCntPtr<test_support::FakeMapControl, vexo::MTModel> map = core_->map;
    vexo::RefCntPtr<test_support::FakeRouting, vexo::MTModel> routing = core_->routing;
    vexo::RefCntPtr<test_support::FakeGpsManager, vexo::MTModel> gps = core_->gps;
    vexo::RefCntPtr<test_support::FakeDrawer, vexo::MTModel> drawer = core_->drawer;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    const AdviceSentencePtr advice = Advice(L"Autobahnkreuz Nord~West");
    AdviceInfo sign;
    sign.elementId = 2;
    const GPSInfo fix = Fix(2, 45);
    std::vector<std::thread> threads;
    // The first thread fires the routing events and counts full rounds, the second fires the
    // position, map and drawer events, so handlers of the view can run on both at once.
    threads.emplace_back([&] {
        while (!stop) {
            routing->adviceSentence.emit(advice);
            routing->signpostChanged.emit(&sign);
            routing->recalculationStarted.emit(0);
            routing->recalculationFinished.emit();
            routing->navigationStateChanged.emit(true);
            routing->targetReached.emit();
            ++rounds;
        }
    });
    threads.emplace_back([&] {
        while (!stop) {
            gps->statusEvent.emit(&fix);
            map->MapChanged().emit(0);
            drawer->schematicChangedEvent.emit(1);
        }
    });
    // The advice handler has run on the routing thread (no pumping: the threads post faster
    // than a loaded machine paints).
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick counter wraps, and the limit of 60 seconds
    // turns a missing handler into a failure instead of an endless wait.
    while (view_->m_toStreet.GetText() != L"AK Nord" && GetTickCount() - start < 60000)
        std::this_thread::yield();
    ASSERT_EQ(view_->m_toStreet.GetText(), L"AK Nord");
    const int before = rounds;
    bed_.reset(); // the frame closes and the view disconnects while the events fire
    // Checked while both threads are still emitting: closing the frame must have removed the
    // view's connections by the time reset returns.
    EXPECT_EQ(routing->adviceSentence.event()->connectionCount(), 0u);
    EXPECT_EQ(gps->statusEvent.event()->connectionCount(), 0u);
    EXPECT_EQ(map->MapChanged().event()->connectionCount(), 0u);
    EXPECT_EQ(drawer->schematicChangedEvent.event()->connectionCount(), 0u);
    // The events go on firing into no view.
    const int after = rounds;
    // Fifty more rounds after the close give a handler left connected the chance to run on a
    // destroyed view.
    while (rounds < after + 50 && rounds >= before)
        std::this_thread::yield();
    // The flag must be set before the joins, as the loops end only when they see it.
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GE(rounds, after + 50);
}

} // namespace
