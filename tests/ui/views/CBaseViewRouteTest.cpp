// The route calculation every view goes through: the failure texts by result code and
// failing target, the routing options applied (factors below 1.0 only), the advice modes,
// the wait for a fix, the progress dialog and the hand-over to the map, the question while
// the guidance runs, and the routes to a selected and to a stored target.

#include "ui/views/CBaseView.h"

#include "navlib/RouteManagerImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "tests/support/ui/views/ScriptedPopups.h"
#include "ui/shell/LibraryDocumentTargets.h"
#include "ui/views/CMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::AddressTarget;
using test_support::ProgramBed;
using test_support::RecordingRouteDialogs;
using test_support::RouteFakes;
using test_support::RouteLog;
using test_support::TextModule;

// A minimal concrete view, so that the route methods of the base class can run inside the program
// bed. The runtime class macros let SwitchView create it from its class alone, without a
// constructor call in the tests.
class RouteTestView : public CBaseView {
    DECLARE_DYNCREATE(RouteTestView)

public:
    // The entry goes into the same log as the calls on the fakes, and before the base class does
    // its work, so a test can check where the controls are switched relative to the dialogs and
    // the routing calls.
    void EnableControls(bool enable) override {
        test_support::LogRouteCall(enable ? "EnableControls(true)" : "EnableControls(false)");
        CBaseView::EnableControls(enable);
    }

protected:
    const wchar_t* Caption() const override { return L"Route test"; }
};
IMPLEMENT_DYNCREATE(RouteTestView, CBaseView)

const char* const kTexts = "44 (no address)\n100 Route failed\n"
                           "268 No road near%s\n269 Closed roads to%s\n270 Too far to%s\n"
                           "271 No way to%s\n272 Blocked at%s\n"
                           "273 No road near\n274 Closed roads\n275 Too far\n276 No way\n"
                           "277 Blocked\n";

// Each test gets its own program bed with the fakes behind it. Tests script the outcome through
// fakes_ and dialogs_, call a method of view_ and then read the shared route log, which records
// the calls in the order they came.
class CBaseViewRouteTest : public ::testing::Test {
protected:
    // The view is looked up only after the switch and the pumped messages. The dynamic_cast gives
    // null when another view is active, which is why the tests assert view_ first. The log is
    // cleared last, so that entries from the start-up don't count in a test.
    CBaseViewRouteTest() {
        bed_.Frame()->SwitchView(RUNTIME_CLASS(RouteTestView), true, false);
        test_support::PumpMessages();
        view_ = dynamic_cast<RouteTestView*>(bed_.Frame()->GetActiveView());
        routeManager_ = bed_.Document()->GetRouteManager();
        test_support::ClearRouteLog();
    }
    // Targets of the given address texts make the route.
    void SetRoute(const std::vector<std::wstring>& addresses) {
        // Clearing first makes a repeated call replace the route, which the tests that loop over
        // cases rely on; otherwise the targets of the earlier passes would add up.
        routeManager_->clear();
        for (const std::wstring& address : addresses)
            routeManager_->addTarget(TargetHandle(TargetPtr(new AddressTarget(address))));
    }
    // The index has to name a target of the current route, because the handle is dereferenced
    // without a check.
    RouteResult ResultOf(std::size_t index) {
        TargetHandle target;
        routeManager_->getTarget(target, index);
        return target->getRouteResult();
    }
    // Compares whole entries, arguments included, so "setRoutingParameter(8, 1)" doesn't match a
    // call with 0.5. The log is taken into a local first, so that both iterators belong to the
    // same vector.
    static bool Logged(const std::string& call) {
        const std::vector<std::string> log = RouteLog();
        return std::find(log.begin(), log.end(), call) != log.end();
    }

    // The order of these members matters: the fakes and the scripted dialogs are constructed
    // before the bed that uses RouteFakes::Make, and are destroyed after it.
    RouteFakes fakes_;
    RecordingRouteDialogs dialogs_;
    ProgramBed bed_{"", &RouteFakes::Make};
    RouteTestView* view_ = nullptr;
    // The document's own route manager, so the targets put in by SetRoute are the ones the view
    // calculates with.
    vexo::IntfPtr<RouteManagerImpl> routeManager_;
};
// The map view's control runs its interpolation thread.
RUVATO_THREADED_SUITE(CBaseViewRouteTest);

TEST_F(CBaseViewRouteTest, AFailureIsToldByItsTextWithTheFailingTargetsAddress) {
    // The shell is built on the handle of this module, so the module is declared first and
    // outlives it.
    TextModule texts(kTexts);
    test_support::LanguageShell shell(texts.Handle());
    struct Case {
        int result;
        int failing; // index of the target reported, -1 none
        std::string box;
        std::wstring message; // of a composed box
    };
    const Case cases[] = {
        {2, 0, "MessageBoxText(type 0)", L"Blocked at\r\nMill Lane 3\r\nBramwick\r\n"},
        {3, -1, "MessageBox(277, type 0)", L""},
        {5, 0, "MessageBoxText(type 0)", L"No road near\r\nMill Lane 3\r\nBramwick\r\n"},
        {5, -1, "MessageBox(273, type 0)", L""},
        {14, 1, "MessageBoxText(type 0)", L"No way to\r\n(no address)"},
        {16, 0, "MessageBoxText(type 0)", L"Too far to\r\nMill Lane 3\r\nBramwick\r\n"},
        {19, -1, "MessageBox(275, type 0)", L""},
        {21, 1, "MessageBoxText(type 0)", L"Closed roads to\r\n(no address)"},
        {17, -1, "MessageBox(274, type 0)", L""},
        {13, -1, "MessageBox(276, type 0)", L""},
        {4, 0, "MessageBox(100, type 0)", L""},
        {4, -1, "MessageBox(100, type 0)", L""},
        {22, 0, "MessageBox(100, type 0)", L""},
        {-1, -1, "MessageBox(100, type 0)", L""},
        {0, 0, "", L""},
        {8, 0, "", L""},
    };
    ASSERT_NE(view_, nullptr);
    for (const Case& c : cases) {
        // Target 0 has an address of two lines and target 1 an empty one, so the failing index
        // alone decides between a real address and text 44.
        SetRoute({L"Mill Lane 3\r\nBramwick", L""});
        TargetHandle first;
        routeManager_->getTarget(first, 0);
        // Marked as calculated beforehand, so that the reset after a failure can be seen. Without
        // the mark, a target that never had a result would look the same as one that was reset.
        first->setRouteResult(RouteResult(RouteResult::kCalculated), 0);
        fakes_.routing->result = c.result;
        fakes_.routing->failingTarget = c.failing;
        dialogs_.messages.clear();
        test_support::ClearRouteLog();
        EXPECT_EQ(view_->CalculateRoute(false), c.result);
        const std::vector<std::string> log = RouteLog();
        // A search from position 0 is a test for the prefix, so this finds both the numbered boxes
        // and the composed ones. It matters most for results 0 and 8, where neither kind may
        // appear.
        const bool boxed = std::any_of(log.begin(), log.end(), [](const std::string& call) {
            return call.rfind("MessageBox", 0) == 0;
        });
        EXPECT_EQ(boxed, !c.box.empty()) << "result " << c.result;
        if (!c.box.empty()) {
            EXPECT_TRUE(Logged(c.box)) << "result " << c.result;
        }
        if (!c.message.empty()) {
            // An assertion rather than an expectation, because the next line reads the first
            // message and must not run on an empty list.
            ASSERT_EQ(dialogs_.messages.size(), 1u) << "result " << c.result;
            EXPECT_EQ(dialogs_.messages[0], c.message) << "result " << c.result;
        }
        // Every result but a calculated route resets the targets' route results.
        EXPECT_EQ(ResultOf(0).code == RouteResult::kCalculated, c.result == 8)
            << "result " << c.result;
        // The log was read right after the call, so its last entry shows that the marker is
        // released after everything else, the failure box included.
        EXPECT_EQ(log.back(), "releaseMarker") << "result " << c.result;
        EXPECT_TRUE(Logged("EnableControls(true)")) << "result " << c.result;
    }
}

TEST_F(CBaseViewRouteTest, AFactorBelowOneReplacesItsParametersAndOneKeepsTheTables) {
    ASSERT_NE(view_, nullptr);
    CStrVanDoc& document = *bed_.Document();
    RoutingOptionsSection options;
    options.routeType = 3;
    options.ferryPref = 1.0f;
    options.tollroadPref = 1.0f;
    // The only factor below 1.0 in this first pass, and so the only one that may write single
    // parameters over the table.
    options.highwayPref = 0.5f;
    options.factors.selectedIndex = 1;
    // Index 1 together with metres selects this table. Its values at 16 and 17 differ from 1.0, so
    // a ferry or toll factor written by mistake would show.
    options.factors.metric[1].factors[16] = 0.75f;
    options.factors.metric[1].factors[17] = 0.25f;
    document.format.meters = true;
    view_->ApplyRoutingOptions(options);
    const std::vector<std::string> log = RouteLog();
    // The order is part of the check: the whole table goes in first and the single factors after
    // it, since a later table would overwrite them. The highway factor 0.5 goes to two parameters,
    // 8 and 0. The advice mode comes last.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].rfind("setRoutingOptions(", 0), 0u);
    EXPECT_EQ(log[1], "setRoutingParameters");
    EXPECT_EQ(log[2], "setRoutingMode(3)");
    EXPECT_EQ(log[3], "setRoutingParameter(8, 0.5)");
    EXPECT_EQ(log[4], "setRoutingParameter(0, 0.5)");
    EXPECT_EQ(log[5], "setAdviceMode(0)");
    EXPECT_FLOAT_EQ(fakes_.routing->getRoutingParameter(16), 0.75f) << "ferry 1.0 keeps it";
    EXPECT_FLOAT_EQ(fakes_.routing->getRoutingParameter(17), 0.25f) << "toll 1.0 keeps it";
    EXPECT_FLOAT_EQ(fakes_.routing->getRoutingParameter(8), 0.5f);
    EXPECT_FLOAT_EQ(fakes_.routing->getRoutingParameter(0), 0.5f);
    // The options in effect are the ones applied.
    EXPECT_EQ(document.routingOptionsEdit.routeType, 3);
    EXPECT_FLOAT_EQ(document.routingOptionsEdit.highwayPref, 0.5f);

    // The second pass turns the factors round. A ferry factor of 0 still counts as below 1.0 and
    // is written, not taken for unset, while the highway factor of 1.0 now writes nothing.
    test_support::ClearRouteLog();
    options.highwayPref = 1.0f;
    options.ferryPref = 0.0f;
    options.tollroadPref = 0.5f;
    view_->ApplyRoutingOptions(options);
    EXPECT_TRUE(Logged("setRoutingParameter(16, 0)"));
    EXPECT_TRUE(Logged("setRoutingParameter(17, 0.5)"));
    EXPECT_FALSE(Logged("setRoutingParameter(8, 1)"));
}

TEST_F(CBaseViewRouteTest, TheAdviceModeFollowsThePreferenceAndTheUnits) {
    ASSERT_NE(view_, nullptr);
    struct Case {
        int preference;
        bool metres;
        int mode;
    };
    // Preference 5 starts at mode 2, preference 6 at mode 4 and the other values at 0; miles add
    // one. So 6 with miles gives 5, and 7 with miles gives 1.
    const Case cases[] = {{5, true, 2}, {5, false, 3}, {6, true, 4}, {6, false, 5},
                          {0, true, 0}, {7, false, 1}, {18, true, 0}};
    for (const Case& c : cases) {
        RoutingOptionsSection options;
        options.factors.selectedIndex = c.preference;
        bed_.Document()->format.meters = c.metres;
        test_support::ClearRouteLog();
        view_->ApplyRoutingOptions(options);
        // ApplyRoutingOptions sets the advice mode as its final step, so the last entry is the one
        // to compare.
        EXPECT_EQ(RouteLog().back(), "setAdviceMode(" + std::to_string(c.mode) + ")")
            << "preference " << c.preference << (c.metres ? " metres" : " miles");
    }
}

TEST_F(CBaseViewRouteTest, WithAFixTheGuidanceStartsUnderTheProgressDialogAndTheMapShows) {
    ASSERT_NE(view_, nullptr);
    SetRoute({L"Station Road"});
    fakes_.gps->validFix = true;
    EXPECT_EQ(view_->CalculateRoute(true), 8);
    // The full log is compared, so an extra call fails as well, such as a wait for a fix. The
    // progress dialog is closed before the map gets the route, and the controls come back before
    // the marker is released. With a single target, the part and total progress run alike.
    const std::vector<std::string> expected{"EnableControls(false)",
                                            "suppressMarker",
                                            "ShowProgress(148)",
                                            "startNavigation(1 targets, progress)",
                                            "texts Station Road",
                                            "part 50",
                                            "total 50",
                                            "part 100",
                                            "total 100",
                                            "progress closed",
                                            "setRoute(1 targets)",
                                            "EnableControls(true)",
                                            "releaseMarker"};
    EXPECT_EQ(RouteLog(), expected);
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
}

TEST_F(CBaseViewRouteTest, WithoutAFixTheDriverWaitsOrGivesUp) {
    ASSERT_NE(view_, nullptr);
    fakes_.gps->validFix = false;
    // Cancel has to come first: the accepted wait ends on the map view, and the cancelled pass
    // checks that the map is not showing.
    for (INT_PTR answer : {IDCANCEL, IDOK}) {
        SetRoute({L"Station Road"});
        dialogs_.waitAnswer = answer;
        test_support::ClearRouteLog();
        const int result = view_->CalculateRoute(true);
        EXPECT_TRUE(Logged("WaitForGps(234)"));
        if (answer == IDCANCEL) {
            // Giving up returns 0, the result for which no failure box is shown, so the driver
            // isn't told about a choice of his own.
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(Logged("ShowProgress(148)"));
            EXPECT_FALSE(Logged("startNavigation(1 targets, progress)"));
            EXPECT_TRUE(Logged("EnableControls(true)"));
            EXPECT_FALSE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));
        } else {
            EXPECT_EQ(result, 8);
            EXPECT_TRUE(Logged("startNavigation(1 targets, progress)"));
        }
        for (const std::string& call : RouteLog())
            EXPECT_EQ(call.rfind("MessageBox", 0), std::string::npos) << call;
    }
}

TEST_F(CBaseViewRouteTest, ACalculationAloneReportsToTheMultiPartDialogAndStaysOnTheView) {
    ASSERT_NE(view_, nullptr);
    SetRoute({L"Start", L"Via", L"End"});
    fakes_.gps->validFix = false;
    EXPECT_EQ(view_->CalculateRoute(false), 8);
    EXPECT_FALSE(Logged("WaitForGps(234)")) << "no fix is needed to calculate";
    EXPECT_TRUE(Logged("ShowProgress(148, multi)"));
    EXPECT_TRUE(Logged("calculateRoute(3 targets, progress)"));
    // Without guidance the route isn't handed to the map, and the same view object stays active.
    EXPECT_FALSE(Logged("setRoute(3 targets)"));
    EXPECT_EQ(bed_.Frame()->GetActiveView(), view_);
}

TEST_F(CBaseViewRouteTest, WhileTheGuidanceRunsOnlyYesStopsItForANewTarget) {
    ASSERT_NE(view_, nullptr);
    struct Case {
        INT_PTR answer;
        bool started;
    };
    // A cancel from outside (the device event, a handed-over command line) keeps it.
    const Case cases[] = {{IDNO, false}, {IDCANCEL, false}, {IDOK, false}, {IDYES, true}};
    for (const Case& c : cases) {
        // Set again in each pass, so that every answer meets a running guidance whatever the pass
        // before left behind.
        fakes_.routing->navigating = true;
        dialogs_.messageAnswer = c.answer;
        test_support::ClearRouteLog();
        const TargetHandle target(TargetPtr(new AddressTarget(L"Harbour Road")));
        EXPECT_EQ(view_->CalculateRouteToSelectedTarget(target), c.started);
        EXPECT_TRUE(Logged("MessageBox(297, type 4)"));
        // The return value, the stop and the new start go together: any answer but Yes leaves the
        // running guidance untouched and starts nothing.
        EXPECT_EQ(Logged("stopNavigation"), c.started) << "answer " << c.answer;
        EXPECT_EQ(Logged("startNavigation(1 targets, progress)"), c.started);
        // Back on the view for the next case.
        bed_.Frame()->SwitchView(RUNTIME_CLASS(RouteTestView), true, false);
    }
}

TEST_F(CBaseViewRouteTest, ARouteToASelectedTargetReplacesTheRouteAndIsRemembered) {
    ASSERT_NE(view_, nullptr);
    CStrVanDoc& document = *bed_.Document();
    // Two old targets and values other than 0 in the planning fields, so that the checks below can
    // tell a replaced route and reset fields from ones that were empty all along.
    SetRoute({L"Old start", L"Old end"});
    document.routePlanning = 1;
    document.destinationPurpose = 7;
    // The document's stored options are applied before the start; this route type returns in the
    // log as setRoutingMode(1).
    document.routingOptions.routeType = 1;
    const TargetHandle target(TargetPtr(new AddressTarget(L"Harbour Road")));
    EXPECT_TRUE(view_->CalculateRouteToSelectedTarget(target));
    EXPECT_EQ(routeManager_->getCount(), 1u);
    TargetHandle routed;
    routeManager_->getTarget(routed, 0);
    EXPECT_EQ(routed->getAddressText(true), L"Harbour Road");
    // Compares the objects, not the addresses: the caller's target is neither in the route nor
    // kept as the selected one, so the three can change independently.
    EXPECT_NE(routed.get(), target.get()) << "the route holds its own copy";
    ASSERT_TRUE(document.GetSelectedTarget());
    EXPECT_NE(document.GetSelectedTarget().get(), target.get());
    EXPECT_EQ(document.GetSelectedTarget()->getAddressText(true), L"Harbour Road");
    EXPECT_EQ(document.routePlanning, 0);
    EXPECT_EQ(document.destinationPurpose, 0);
    const std::vector<std::string> log = RouteLog();
    // Gives the position of a call in the log. A call that isn't there gets the size of the log,
    // so a missing earlier call fails the comparisons below.
    const auto at = [&log](const std::string& call) {
        return std::find(log.begin(), log.end(), call) - log.begin();
    };
    EXPECT_LT(at("resetRouteDisplay"), at("setRoutingMode(1)"));
    EXPECT_LT(at("setRoutingMode(1)"), at("startNavigation(1 targets, progress)"));
    EXPECT_FALSE(Logged("MessageBox(297, type 4)")) << "no guidance ran";
}

// Counts the fills of stored targets.
class CountingTargets : public LibraryDocumentTargets {
public:
    // Leaves the target as it is and only records the flags and whether a target was handed in.
    // The view goes on to the route after the 0 returned here.
    int FillFromMapData(vexo::IntfPtr<StoredTargetRecord>&, vexo::IntfPtr<TargetImpl>& target,
                        int flag1, int flag2) override {
        test_support::LogRouteCall("FillFromMapData(" + std::to_string(flag1) + ", " +
                                   std::to_string(flag2) + (target ? ", target)" : ")"));
        return 0;
    }
};

TEST_F(CBaseViewRouteTest, AStoredTargetIsFilledFromTheMapOrTheFacadeMakesNoneAndText104) {
    ASSERT_NE(view_, nullptr);
    CountingTargets targets;
    IDocumentTargets::Set(&targets);
    // Declared after the targets, so it takes the pointer to them back before they are destroyed,
    // also when an assertion leaves the test early.
    struct Restore {
        ~Restore() { IDocumentTargets::Set(nullptr); }
    } restore;
    const vexo::IntfPtr<StoredTargetRecord> stored(
        vexo::RefCntPtr<StoredTargetRecord, vexo::MTModel>(new StoredTargetRecord(nullptr)));
    // Navigating, Yes: asked once, though the route to the filled target follows.
    fakes_.routing->navigating = true;
    dialogs_.messageAnswer = IDYES;
    EXPECT_TRUE(view_->NavigateToStoredTarget(stored));
    std::vector<std::string> log = RouteLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "MessageBox(297, type 4)"), 1);
    // The fill has to come before the start, because the guidance is to run to the filled target.
    EXPECT_LT(std::find(log.begin(), log.end(), "FillFromMapData(1, 1, target)"),
              std::find(log.begin(), log.end(), "startNavigation(1 targets, progress)"));

    bed_.Frame()->SwitchView(RUNTIME_CLASS(RouteTestView), true, false);
    // From here the fakes make no target, so the view has nothing to fill: it shows text 104,
    // returns false and never reaches the map data.
    fakes_.noTargets = true;
    test_support::ClearRouteLog();
    EXPECT_FALSE(view_->NavigateToStoredTarget(stored));
    log = RouteLog();
    EXPECT_TRUE(Logged("MessageBox(104, type 0)"));
    EXPECT_FALSE(Logged("FillFromMapData(1, 1, target)"));
}

} // namespace
