// The actions the point-of-interest views share, on the national view with the route
// calculation's fakes: the point shown on the map in scroll mode with the route handed
// over, and the point inserted as the next stop, calculated and driven.

#include "ui/views/CPOIPickView.h"

#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/PoiViewLibrary.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "ui/views/CMapView.h"
#include "ui/views/CPOINationalView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test_support::AddressTarget;
using test_support::Category;
using test_support::PoiLibraryScope;
using test_support::PoiTarget;
using test_support::ProgramBed;
using test_support::PumpMessages;
using test_support::RecordingPoiDialogs;
using test_support::RecordingRouteDialogs;
using test_support::RouteFakes;
using test_support::RouteLog;

// The constructor leaves each test on the national view with point 7 already chosen, so a test
// starts by sending one of the shared action commands.
class CPOIPickViewTest : public ::testing::Test {
protected:
    // Fatal assertions cannot be used in a constructor, so view_ may end up null here and each
    // test checks it before use. Point 7 has type 20, which lies in Food {20}, so the view finds a
    // category for it.
    CPOIPickViewTest() {
        PoiTarget::Pois()[7] = {L"Grill Royal", 20, 5};
        library_.Search().national = {Category(L"Food", {20})};
        // The bed's core comes from RouteFakes and not from PoiCore, so the library's point search
        // has to be handed to it before the view opens.
        fakes_.search = vexo::IntfPtr<AdressSearchImpl>(PoiCore::Search());
        // The point chosen before; back from the map, so no popup opens.
        TargetHandle chosen = PoiTarget::Make();
        // The target and the map request must both be in the document before the view is shown.
        chosen->setIndexObject(7);
        bed_.Document()->SetSelectedTarget(chosen);
        bed_.Document()->mapDisplayRequest = 1;
        bed_.Frame()->ShowPOINationalView(true);
        PumpMessages();
        view_ = dynamic_cast<CPOINationalView*>(bed_.Frame()->GetActiveView());
        // Calls logged while the view was opening are dropped, so the tests see those of their own
        // commands.
        test_support::ClearRouteLog();
    }
    // Compares the whole text of a call, arguments included, and ignores its position in the log.
    bool Logged(const std::string& call) const {
        const std::vector<std::string> log = RouteLog();
        return std::find(log.begin(), log.end(), call) != log.end();
    }
    // Gives the route in driving order as text, with a plus sign before each reached stop. A stop
    // without a point name falls back to its address text: a reached address A followed by point 7
    // reads "+A", "Grill Royal".
    std::vector<std::wstring> Stops() {
        std::vector<std::wstring> names;
        vexo::IntfPtr<RouteManagerImpl> route = bed_.Document()->GetRouteManager();
        for (std::size_t i = 0; i < route->getCount(); ++i) {
            TargetHandle stop;
            route->getTarget(stop, i);
            const std::wstring name = stop->getIndexObjectName();
            names.push_back((stop->isReached() ? L"+" : L"") +
                            (name.empty() ? stop->getAddressText(false) : name));
        }
        return names;
    }

    using PoiCore = test_support::PoiCore;
    // The fakes are declared before the bed because the bed is built through RouteFakes::Make;
    // being destroyed in reverse order, they also outlast it.
    PoiLibraryScope library_;
    RouteFakes fakes_;
    RecordingRouteDialogs routeDialogs_;
    ProgramBed bed_{"", &RouteFakes::Make};
    RecordingPoiDialogs dialogs_;
    CPOINationalView* view_ = nullptr;
};
RUVATO_THREADED_SUITE(CPOIPickViewTest);

// No stop was added to the route, yet the map still receives it, which is why the expected call
// names 0 targets.
TEST_F(CPOIPickViewTest, ShowOnTheMapHandsTheRouteOverAndShowsThePlaceInScrollMode) {
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(view_->ShowMapButton().IsWindowEnabled());
    // The scroll mode is a global shared by the tests. Starting from 0 shows that the command set
    // it to 1, and the reset at the end keeps the 1 from reaching later tests.
    g_scrollMode = 0;
    view_->SendMessage(WM_COMMAND, CPOIPickView::kShowMapId, 0);
    PumpMessages();
    EXPECT_TRUE(Logged("setRoute(0 targets)"));
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
    EXPECT_EQ(g_scrollMode.load(), 1);
    EXPECT_EQ(bed_.Document()->mapDisplayRequest, 1);
    g_scrollMode = 0;
}

// With A reached and B, C still ahead, the point goes in at index 1. The route then has four
// stops, which is the number both the calculation and the guidance report.
TEST_F(CPOIPickViewTest, TheNextStopIsInsertedBeforeTheFirstOneNotReachedAndDriven) {
    struct Case {
        std::int32_t result;
        std::vector<std::string> calls;
    };
    // Each case lists the exact calculation and guidance calls in order, so a stop before a
    // successful start, or a start after a failed calculation, would fail the comparison.
    const Case cases[] = {
        {8, {"calculateRoute(4 targets, progress)", "startNavigation(4 targets, progress)"}},
        // A failed calculation starts nothing and stops the guidance.
        {4, {"calculateRoute(4 targets, progress)", "stopNavigation"}},
    };
    ASSERT_NE(view_, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        vexo::IntfPtr<RouteManagerImpl> route = bed_.Document()->GetRouteManager();
        // The route belongs to the document and both cases use it; without clearing, the second
        // would begin with the four stops of the first.
        route->clear();
        for (const wchar_t* stop : {L"A", L"B", L"C"})
            route->addTarget(TargetHandle(TargetPtr(new AddressTarget(stop))));
        // Marks the stops before index 1, which is A alone.
        route->setReachedBefore(1);
        fakes_.routing->result = c.result;
        bed_.Document()->destinationPurpose = 3;
        // Set back to 0 so that the 1 expected below comes from this command and not from the case
        // before.
        bed_.Document()->routePlanning = 0;
        test_support::ClearRouteLog();
        view_->SendMessage(WM_COMMAND, CPOIPickView::kStartNaviId, 0);
        PumpMessages();
        // This holds for the failed calculation too: the inserted point stays in the route.
        EXPECT_EQ(Stops(), (std::vector<std::wstring>{L"+A", L"Grill Royal", L"B", L"C"}));
        EXPECT_EQ(bed_.Document()->routePlanning, 1);
        std::vector<std::string> calls;
        // The log also holds other calls, so three kinds are filtered out. rfind with position 0
        // is a prefix test, needed because two of them carry arguments; stopNavigation has none
        // and is compared whole.
        for (const std::string& call : RouteLog())
            if (call.rfind("calculateRoute", 0) == 0 || call.rfind("startNavigation", 0) == 0 ||
                call == "stopNavigation")
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace
