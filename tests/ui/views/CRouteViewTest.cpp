// The route view: which buttons navigation and the route enable, the block of the road ahead
// set and lifted through the routing manager and the map control, a cancelled block popup,
// the simulated drive, the next stop and the options of the running navigation.

#include "ui/views/CRouteView.h"

#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteViewFakes.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/controls/IShellServices.h"
#include "ui/views/CMapView.h"
#include "ui/views/CRouteOptionsView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using test_support::BlockingRouting;
using test_support::FixedStop;
using test_support::ProgramBed;
using test_support::RecordingRouteDialogs;
using test_support::RecordingRouteViewDialogs;
using test_support::RouteFakes;
using test_support::RouteLog;
using test_support::RouteViewMapControl;
using test_support::TextModule;

// The language library of the texts the view composes.
class TextShell : public IShellServices {
public:
    explicit TextShell(HINSTANCE texts) : texts_(texts), previous_(IShellServices::Get()) {
        IShellServices::Set(this);
    }
    ~TextShell() override { IShellServices::Set(previous_); }
    void RestartDemoTimer() override {}
    HINSTANCE GetLanguageModule() override { return texts_; }

private:
    HINSTANCE texts_;
    IShellServices* previous_;
};

class CRouteViewTest : public ::testing::Test {
protected:
    CRouteViewTest() {
        routing_ = new BlockingRouting;
        fakes_.routing = vexo::RefCntPtr<test_support::RecordingRouting, vexo::MTModel>(routing_);
        fakes_.map = vexo::RefCntPtr<test_support::RecordingMapControl, vexo::MTModel>(
            new RouteViewMapControl);
        BlockedRoad road;
        road.linkId = 12;
        road.length = 300;
        routing_->roads = {road};
    }
    // The route's stops: leg lengths in metres (the first stop's is not a leg).
    void SetRoute(const std::vector<std::int32_t>& legs) {
        route()->clear();
        for (std::int32_t length : legs)
            route()->addTarget(
                TargetHandle(TargetPtr(new FixedStop(L"stop", L"stop", length, 60))));
    }
    vexo::IntfPtr<RouteManagerImpl> route() { return bed_.Document()->GetRouteManager(); }
    CRouteView* Show() {
        bed_.Frame()->ShowRouteView(true);
        test_support::PumpMessages();
        auto* view = dynamic_cast<CRouteView*>(bed_.Frame()->GetActiveView());
        test_support::ClearRouteLog();
        return view;
    }
    static void Tap(CLinkedButton& button) {
        button.SendMessage(BM_CLICK, 0, 0);
        test_support::PumpMessages();
    }
    // The log without the map view's own settings of its scroll mode.
    static std::vector<std::string> ViewLog() {
        std::vector<std::string> log = RouteLog();
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& call) {
                                     return call.rfind("setFollowPosition", 0) == 0 ||
                                            call.rfind("set3DView", 0) == 0;
                                 }),
                  log.end());
        return log;
    }
    bool MapShown() { return bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)); }

    RouteFakes fakes_;
    BlockingRouting* routing_ = nullptr;
    RecordingRouteDialogs routeDialogs_;
    RecordingRouteViewDialogs dialogs_;
    ProgramBed bed_{"", &RouteFakes::Make};
};
// The map view's control runs its interpolation thread.
RUVATO_THREADED_SUITE(CRouteViewTest);

TEST_F(CRouteViewTest, NavigationAndTheRouteDecideWhichButtonsAreEnabled) {
    struct Case {
        const char* what;
        bool navigating;
        std::vector<std::int32_t> legs;
        int reached; // stops marked reached from the start
        bool block, sim, next, show;
    };
    const Case cases[] = {
        {"no route", false, {}, 0, false, false, false, false},
        {"uncalculated route", false, {-1, -1}, 0, false, false, true, true},
        {"calculated route", false, {-1, 800}, 0, false, true, true, true},
        {"every stop reached", false, {-1, 800}, 2, false, true, false, true},
        {"navigating to the last stop", true, {-1, 800}, 1, true, false, false, true},
        {"navigating with a stop after the next", true, {-1, 800, 400}, 1, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        routing_->navigating = c.navigating;
        SetRoute(c.legs);
        route()->setReachedBefore(static_cast<std::size_t>(c.reached));
        if (c.reached == static_cast<int>(c.legs.size()))
            for (std::size_t i = 0; i < c.legs.size(); ++i)
                route()->markNextTargetReached();
        bed_.Frame()->ShowMapView(true, true);
        CRouteView* view = Show();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->BlockButton().IsWindowEnabled(), c.block);
        EXPECT_EQ(view->RouteOptionsButton().IsWindowEnabled(), c.block);
        EXPECT_EQ(view->SimButton().IsWindowEnabled(), c.sim);
        EXPECT_EQ(view->NextTargetButton().IsWindowEnabled(), c.next);
        EXPECT_EQ(view->ShowRouteButton().IsWindowEnabled(), c.show);
    }
}

// Block: the popup's distance is blocked with the progress dialog as callback and the route
// recalculated, after any earlier block was lifted; the roads are marked and the map shown
// with an empty history. A second tap lifts the block without popup or progress dialog.
TEST_F(CRouteViewTest, BlockSetsTheRoadAheadAndASecondTapLiftsIt) {
    routing_->navigating = true;
    SetRoute({-1, 800});
    dialogs_.distance = 2000;
    CRouteView* view = Show();
    ASSERT_NE(view, nullptr);
    Tap(view->BlockButton());
    EXPECT_EQ(ViewLog(), (std::vector<std::string>{
                             "ChooseBlockDistance", "suppressMarker", "ShowSimpleProgress(200)",
                             "blockRoadAhead(0, progress)", "total 100",
                             "blockRoadAhead(2000, progress, recalculate)", "total 100",
                             "setBlockedRoads(1)", "progress closed", "releaseMarker"}));
    EXPECT_TRUE(view->IsRoadBlocked());
    EXPECT_TRUE(view->BlockButton().GetCheck());
    EXPECT_TRUE(view->IsWindowEnabled());
    EXPECT_TRUE(MapShown());
    EXPECT_TRUE(bed_.Frame()->IsHistoryEmpty());
    EXPECT_EQ(fakes_.map->getBlockedRoads().size(), 1u);
    EXPECT_EQ(g_scrollMode.load(), 0);

    view = Show();
    ASSERT_TRUE(view->BlockButton().GetCheck());
    Tap(view->BlockButton());
    EXPECT_EQ(ViewLog(), (std::vector<std::string>{"suppressMarker", "blockRoadAhead(0)",
                                                   "setBlockedRoads(0)", "releaseMarker"}));
    EXPECT_FALSE(view->IsRoadBlocked());
    EXPECT_FALSE(view->BlockButton().GetCheck());
    EXPECT_TRUE(fakes_.map->getBlockedRoads().empty());
    EXPECT_TRUE(MapShown());
}

TEST_F(CRouteViewTest, ACancelledBlockPopupChangesNothing) {
    routing_->navigating = true;
    SetRoute({-1, 800});
    dialogs_.blockAnswer = IDCANCEL;
    CRouteView* view = Show();
    ASSERT_NE(view, nullptr);
    Tap(view->BlockButton());
    EXPECT_EQ(ViewLog(), std::vector<std::string>{"ChooseBlockDistance"});
    EXPECT_FALSE(view->IsRoadBlocked());
    EXPECT_FALSE(view->BlockButton().GetCheck());
    EXPECT_EQ(bed_.Frame()->GetActiveView(), view);
}

// The route on the map in place mode, recorded in the history; the simulation from the map
// view in follow mode with an empty history; the options of the running navigation with
// the planning flag kept.
TEST_F(CRouteViewTest, ShowRouteSimulationAndOptionsGoWhereTheyBelong) {
    SetRoute({-1, 800});
    CRouteView* view = Show();
    ASSERT_NE(view, nullptr);
    Tap(view->ShowRouteButton());
    EXPECT_EQ(ViewLog(), std::vector<std::string>{"zoomToRoute"});
    EXPECT_TRUE(MapShown());
    EXPECT_EQ(g_scrollMode.load(), 1);
    ASSERT_FALSE(bed_.Frame()->IsHistoryEmpty());
    EXPECT_EQ(bed_.Frame()->History().back(), RUNTIME_CLASS(CRouteView));

    view = Show();
    Tap(view->SimButton());
    EXPECT_TRUE(MapShown());
    EXPECT_EQ(g_scrollMode.load(), 0);
    EXPECT_TRUE(bed_.Frame()->IsHistoryEmpty());

    routing_->navigating = true;
    bed_.Document()->routePlanning = 1;
    view = Show();
    Tap(view->RouteOptionsButton());
    EXPECT_EQ(bed_.Document()->savedRoutePlanning, 1);
    EXPECT_EQ(bed_.Document()->routePlanning, 2);
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CRouteOptionsView)));
}

// The simulated drive the map view starts for the route view: a route over the limit (100 km,
// 60 miles in imperial units) is refused by text 291 with the limit; one within starts with
// the progress dialog, the map following the position in the [automode] view with the route;
// a simulation that does not start is told by text 106.
TEST_F(CRouteViewTest, TheSimulationStartsWithinTheLimitAndIsRefusedBeyondIt) {
    TextModule texts("291 Longer than %s\n");
    TextShell shell(texts.Handle());
    struct Case {
        const char* what;
        bool imperial;
        std::int32_t length;
        bool starts;
        std::vector<std::string> log;
    };
    const std::string metric = "startSimulation(100000, progress)";
    const Case cases[] = {
        {"100000 m",
         false,
         100000,
         true,
         {"resetRouteDisplay", "suppressMarker", "ShowProgress(148)", metric,
          "setFollowPosition(1)", "set3DView(1)", "setRoute(2 targets)", "progress closed",
          "releaseMarker"}},
        {"100001 m",
         false,
         100001,
         true,
         {"resetRouteDisplay", "suppressMarker", "MessageBoxText(type 0)", "releaseMarker"}},
        {"96561 m in miles",
         true,
         96561,
         true,
         {"resetRouteDisplay", "suppressMarker", "MessageBoxText(type 0)", "releaseMarker"}},
        {"not started",
         false,
         800,
         false,
         {"resetRouteDisplay", "suppressMarker", "ShowProgress(148)", metric,
          "MessageBox(106, type 0)", "progress closed", "releaseMarker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CUnitFormatter::SetUnits(c.imperial, false);
        routing_->simulationResult = c.starts;
        routeDialogs_.messages.clear();
        SetRoute({-1, c.length});
        bed_.Document()->mapDisplayRequest = 3;
        CRouteView* view = Show();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->SimButton().IsWindowEnabled());
        Tap(view->SimButton());
        // From the simulation's start to its end, without the progress reports.
        const std::vector<std::string> all = RouteLog();
        const auto from = std::find(all.begin(), all.end(), "resetRouteDisplay");
        const auto to = std::find(from, all.end(), "releaseMarker");
        ASSERT_NE(to, all.end());
        std::vector<std::string> log;
        std::copy_if(from, to + 1, std::back_inserter(log), [](const std::string& call) {
            return call.rfind("total ", 0) != 0 && call.rfind("part ", 0) != 0 &&
                   call.rfind("texts ", 0) != 0;
        });
        EXPECT_EQ(log, c.log);
        const bool tooLong = c.length > (c.imperial ? 96560 : 100000);
        EXPECT_EQ(routeDialogs_.messages,
                  tooLong
                      ? std::vector<std::wstring>{L"Longer than " + CUnitFormatter::FormatDistance(
                                                                        c.imperial ? 96560 : 100000,
                                                                        c.imperial, false)}
                      : std::vector<std::wstring>{});
        EXPECT_EQ(bed_.Document()->mapDisplayRequest, c.starts && !tooLong ? 0 : 3);
        EXPECT_EQ(bed_.Document()->routePlanning, 0);
        EXPECT_TRUE(MapShown());
        EXPECT_EQ(g_scrollMode.load(), 0);
        EXPECT_TRUE(bed_.Frame()->GetMapView()->IsWindowEnabled());
    }
    CUnitFormatter::SetUnits(false, false);
}

// On to the next stop while navigating: the next stop is marked reached and navigation
// starts along the route again.
TEST_F(CRouteViewTest, NextTargetSkipsTheNextStopAndNavigatesOn) {
    routing_->navigating = true;
    SetRoute({-1, 800, 400});
    route()->setReachedBefore(1);
    CRouteView* view = Show();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->NextTargetButton().IsWindowEnabled());
    Tap(view->NextTargetButton());
    EXPECT_EQ(route()->getNextTargetIndex(), 2);
    EXPECT_EQ(bed_.Document()->routePlanning, 1);
    const std::vector<std::string> log = RouteLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "resetRouteDisplay");
    EXPECT_NE(std::find(log.begin(), log.end(), "startNavigation(3 targets, progress)"), log.end());
    EXPECT_TRUE(MapShown());
}

} // namespace
