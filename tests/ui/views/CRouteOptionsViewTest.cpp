// The route options view: the profiles and route types offered, the slow profiles fixing
// route type 3 without motorways, the yes/no toggles, and start by the route-planning flag
// (a route calculated first only when it has no length yet, new options for the running
// guidance only when they changed, the calculation alone going back).

#include "ui/views/CRouteOptionsView.h"

#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RouteCalculationFakes.h"
#include "tests/support/ui/views/ScriptedPopups.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CMapView.h"
#include "ui/views/IRouteOptionsDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using test_support::AddressTarget;
using test_support::ProgramBed;
using test_support::RecordingRouteDialogs;
using test_support::RouteFakes;
using test_support::RouteLog;
using test_support::TextModule;

// Each list answers with the entry of the scripted first number; the lists are logged.
class ScriptedLists : public IRouteOptionsDialogs {
public:
    // The dialogs are reached through one pointer set here and cleared to nullptr on destruction,
    // not put back to an earlier one, so two of these must not overlap in lifetime.
    ScriptedLists() { IRouteOptionsDialogs::Set(this); }
    ~ScriptedLists() override { IRouteOptionsDialogs::Set(nullptr); }
    // Logs the list first and answers afterwards, so even a cancelled popup leaves its line in
    // shown. With no answer queued it returns IDCANCEL and leaves chosen alone.
    INT_PTR ChooseFromList(CWnd*, const std::vector<PopupListItemPtr>& entries,
                           std::int32_t preselect, PopupListItemPtr& chosen) override {
        // The line starts with the preselected value and goes on with value=text pairs, for
        // example "at 1: 1=Fast 2=Economic 3=Short".
        std::wstring line = L"at " + std::to_wstring(preselect) + L":";
        for (const PopupListItemPtr& entry : entries)
            line += L" " + std::to_wstring(entry->m_value1) + L"=" + entry->m_text;
        shown.push_back(line);
        if (answers.empty())
            return IDCANCEL;
        // An answer is an entry's m_value1, not its position: in the route type list 3 picks
        // Short, which stands at position 2 counted from zero.
        const int value = answers.front();
        answers.pop_front();
        // An answer that matches no entry leaves chosen as the caller passed it, yet the result is
        // still IDOK. A wrong number in a test therefore looks like a confirmed popup.
        for (const PopupListItemPtr& entry : entries)
            if (entry->m_value1 == value)
                chosen = entry;
        return IDOK;
    }
    // Used up from the front, one per popup; a test fills it before the call that opens the list.
    std::deque<int> answers;
    std::vector<std::wstring> shown;
};

// One text per line behind its number. The button values and list entries the tests compare are
// these texts, so changing one here means changing the expectations too.
const char* const kTexts = "34 Motorways\n35 Ferries\n36 Toll roads\n37 Route\n38 Fast\n"
                           "39 Short\n40 Economic\n42 Apply\n43 Calculate\n46 yes\n47 no\n"
                           "77 Profile\n761 Route options\n809 Start navigation\n";

class CRouteOptionsViewTest : public ::testing::Test {
protected:
    // Runs after the members are built, so bed_ already has its document; the options are in place
    // before a test opens the view.
    CRouteOptionsViewTest() {
        RoutingOptionsSection& stored = bed_.Document()->routingOptions;
        const wchar_t* names[] = {L"Slow", L"Standard", L"Fast", L"Motorcycle",
                                  L"Truck", L"Bicycle", L"Walk"};
        // Every slot is made invalid first, so that the profile list holds just the seven named
        // below, whatever the table contained.
        for (int i = 0; i < SpeedprofileSection::kTableCount; ++i)
            stored.speedProfiles.metric[i].valid = 0;
        for (int i = 0; i < 7; ++i) {
            stored.speedProfiles.metric[i].name = names[i];
            stored.speedProfiles.metric[i].valid = 1;
        }
        // The starting point of the tests: profile 1 is Standard, route type 2 is Economic, and a
        // preference of 1.0 reads yes.
        stored.speedProfiles.selectedIndex = 1;
        stored.routeType = 2;
        stored.highwayPref = 1.0f;
        stored.ferryPref = 1.0f;
        stored.tollroadPref = 1.0f;
        // Walk stores route type 2 and a preference index of 7. Since 2 is not the 3 expected
        // after choosing Walk, copying the stored type alone would not satisfy the test.
        stored.profileOptions[6] = RoutingProfileOptions{2, 7, 1.0f, 0.5f, 1.0f};
        // Fast stores route type 1, which differs from both the document's 2 and the 3 fixed by
        // Walk, so the test can tell where the value came from.
        stored.profileOptions[2] = RoutingProfileOptions{1, 2, 1.0f, 0.5f, 1.0f};
    }
    // Goes through the main menu first, which is the view the tests expect to be back at after
    // start. Returns nullptr when another view is active once the messages are handled.
    CRouteOptionsView* Show() {
        bed_.Frame()->SwitchView(RUNTIME_CLASS(CMainMenuView), true, false);
        bed_.Frame()->ShowRouteOptionsView(true);
        test_support::PumpMessages();
        return dynamic_cast<CRouteOptionsView*>(bed_.Frame()->GetActiveView());
    }
    // Replaces the whole route. A length of 0 leaves the stops without a result; a positive one is
    // given to every stop, the first included, so three stops with 1200 each carry 1200.
    void SetRoute(const std::vector<std::wstring>& stops, int length) {
        vexo::IntfPtr<RouteManagerImpl> route = bed_.Document()->GetRouteManager();
        route->clear();
        for (const std::wstring& stop : stops)
            route->addTarget(TargetHandle(TargetPtr(new AddressTarget(stop))));
        for (std::size_t i = 0; length > 0 && i < stops.size(); ++i) {
            TargetHandle target;
            route->getTarget(target, i);
            target->setRouteResult(
                RouteResult(8, RoutePtr(), length, 60, RoutePointPtr(), RoutePointPtr()), 0);
        }
    }
    // Keeps only the calculation and guidance calls, in the order logged. rfind with position 0
    // matches at the start of the text alone, so it acts as a prefix test.
    static std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        for (const std::string& call : RouteLog())
            if (call.rfind("calculateRoute", 0) == 0 || call.rfind("startNavigation", 0) == 0)
                requests.push_back(call);
        return requests;
    }
    // Compares the complete text of a call, arguments included. The log is copied once so that
    // both iterators belong to the same vector.
    static bool Logged(const std::string& call) {
        const std::vector<std::string> log = RouteLog();
        return std::find(log.begin(), log.end(), call) != log.end();
    }

    // The order of these members matters: texts_ must exist before shell_ takes its handle, and
    // bed_ is destroyed before the lists, dialogs and fakes declared above it.
    TextModule texts_{kTexts};
    RouteFakes fakes_;
    RecordingRouteDialogs dialogs_;
    ScriptedLists lists_;
    ProgramBed bed_{"", &RouteFakes::Make};
    test_support::LanguageShell shell_{texts_.Handle()};
};
// The map view's control runs its interpolation thread.
RUVATO_THREADED_SUITE(CRouteOptionsViewTest);

TEST_F(CRouteOptionsViewTest, TheWalkProfileFixesRouteTypeThreeAndNoMotorways) {
    CRouteOptionsView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ProfileButton().GetValue(), L"Standard");
    EXPECT_EQ(view->RouteTypeButton().GetValue(), L"Economic");
    EXPECT_EQ(view->HighwayButton().GetValue(), L"yes");
    EXPECT_TRUE(view->RouteTypeButton().IsWindowEnabled());

    // Value 6 is Walk. The popup is expected to open at 1, the Standard profile still selected.
    lists_.answers = {6};
    view->OnProfile();
    EXPECT_EQ(lists_.shown.back(), L"at 1: 0=Slow 1=Standard 2=Fast 3=Motorcycle 4=Truck "
                                   L"5=Bicycle 6=Walk");
    EXPECT_EQ(view->ProfileButton().GetValue(), L"Walk");
    EXPECT_EQ(view->Options().routeType, 3);
    EXPECT_EQ(view->RouteTypeButton().GetValue(), L"Short");
    EXPECT_EQ(view->Options().highwayPref, 0.0f);
    EXPECT_EQ(view->HighwayButton().GetValue(), L"no");
    EXPECT_FALSE(view->RouteTypeButton().IsWindowEnabled());
    EXPECT_FALSE(view->HighwayButton().IsWindowEnabled());
    // This is the 7 from Walk's stored options, a different index from the profile's own 6.
    EXPECT_EQ(view->Options().factors.selectedIndex, 7) << "the profile's preference";

    // A toll-road preference of 0.5 reads yes; tapping gives 1.0, then 0.0.
    EXPECT_EQ(view->Options().tollroadPref, 0.5f);
    EXPECT_EQ(view->TollButton().GetValue(), L"yes");
    view->OnToll();
    EXPECT_EQ(view->Options().tollroadPref, 1.0f);
    EXPECT_EQ(view->TollButton().GetValue(), L"yes");
    view->OnToll();
    EXPECT_EQ(view->Options().tollroadPref, 0.0f);
    EXPECT_EQ(view->TollButton().GetValue(), L"no");

    // Back to a fast profile: both buttons again, its own route type.
    lists_.answers = {2};
    // Fast brings its stored type 1, so neither the 3 fixed by Walk nor the document's 2 remains.
    view->OnProfile();
    EXPECT_EQ(view->Options().routeType, 1);
    EXPECT_TRUE(view->RouteTypeButton().IsWindowEnabled());
    EXPECT_TRUE(view->HighwayButton().IsWindowEnabled());
    lists_.answers = {3};
    view->OnRouteType();
    EXPECT_EQ(lists_.shown.back(), L"at 1: 1=Fast 2=Economic 3=Short");
    EXPECT_EQ(view->RouteTypeButton().GetValue(), L"Short");
    // The stored options are not touched before start.
    EXPECT_EQ(bed_.Document()->routingOptions.routeType, 2);
}

TEST_F(CRouteOptionsViewTest, AnInvalidSelectedProfileShowsTheFirst) {
    // Slot 9 is none of the seven valid profiles. The expected fallback is index 0, Slow, and not
    // the fixture's usual 1.
    bed_.Document()->routingOptions.speedProfiles.selectedIndex = 9;
    CRouteOptionsView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Options().speedProfiles.selectedIndex, 0);
    EXPECT_EQ(view->ProfileButton().GetValue(), L"Slow");
}

TEST_F(CRouteOptionsViewTest, ModeTwoRecalculatesTheGuidanceOnlyWhenTheOptionsChanged) {
    CStrVanDoc& document = *bed_.Document();
    fakes_.routing->navigating = true;
    // The edited options start equal to the stored ones, so a start without any tap finds no
    // difference.
    document.routingOptionsEdit.Assign(document.routingOptions);
    SetRoute({L"Here", L"There"}, 900);
    // The routing manager holds the options in effect already.
    CRouteOptionsView* view = Show();
    ASSERT_NE(view, nullptr);
    // This first view only brings the options into effect; the one shown next is tested. Its calls
    // are logged before ClearRouteLog and so do not count.
    view->ApplyRoutingOptions(document.routingOptionsEdit);
    document.routePlanning = 2;
    // The flag to return to: start is expected to replace the 2 with this 1.
    document.savedRoutePlanning = 1;
    view = Show();
    test_support::ClearRouteLog();
    view->OnStart();
    EXPECT_TRUE(Requests().empty()) << "nothing changed";
    EXPECT_FALSE(view->OptionsChanged());
    EXPECT_EQ(document.routePlanning, 1) << "restored";
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMainMenuView)))
        << "gone back";

    // The first start put the flag back to 1, so mode two has to be set again before the view is
    // shown.
    document.routePlanning = 2;
    view = Show();
    EXPECT_NE(view, nullptr);
    // One tap on the motorway toggle is the only difference from the options in effect, and it is
    // enough to make start restart the guidance.
    view->OnHighway();
    test_support::ClearRouteLog();
    view->OnStart();
    EXPECT_EQ(Requests(), std::vector<std::string>{"startNavigation(2 targets, progress)"});
    EXPECT_TRUE(Logged("setRoutingParameter(8, 0)"));
    EXPECT_TRUE(Logged("resetRouteDisplay"));
    EXPECT_FALSE(view->OptionsChanged()) << "cleared by the recalculation";
}

// With length 0 the expected requests are a calculation and then the guidance; with 1200 the
// guidance alone. The vectors are compared whole, so order and extra calls count.
TEST_F(CRouteOptionsViewTest, ModeOneCalculatesThroughTheStopsOnlyWithoutALength) {
    CStrVanDoc& document = *bed_.Document();
    struct Case {
        int length;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {0,
         {"calculateRoute(3 targets, progress)", "startNavigation(3 targets, progress)"}},
        {1200, {"startNavigation(3 targets, progress)"}},
    };
    for (const Case& c : cases) {
        // Route and flag are set anew for each case, so no case depends on what the previous start
        // left behind.
        SetRoute({L"Start", L"Via", L"End"}, c.length);
        document.routePlanning = 1;
        CRouteOptionsView* view = Show();
        ASSERT_NE(view, nullptr);
        test_support::ClearRouteLog();
        view->OnStart();
        EXPECT_EQ(Requests(), c.requests) << "length " << c.length;
    }
    // A failed calculation starts no guidance.
    SetRoute({L"Start", L"End"}, 0);
    // Length 0 forces the calculation, which now ends with result 5; the single expected request
    // shows that start stops there.
    fakes_.routing->result = 5;
    document.routePlanning = 1;
    CRouteOptionsView* view = Show();
    test_support::ClearRouteLog();
    view->OnStart();
    EXPECT_EQ(Requests(), std::vector<std::string>{"calculateRoute(2 targets, progress)"});
}

TEST_F(CRouteOptionsViewTest, ModeZeroRoutesToTheSelectedTargetAloneAndModeThreeOnlyCalculates) {
    CStrVanDoc& document = *bed_.Document();
    // Two older stops that must not be part of the new route: "1 targets" below means the selected
    // target replaced them, where appending would give 3.
    SetRoute({L"Old", L"Stops"}, 0);
    TargetHandle selected{TargetPtr(new AddressTarget(L"Harbour Road"))};
    document.SetSelectedTarget(selected);
    document.routePlanning = 0;
    CRouteOptionsView* view = Show();
    ASSERT_NE(view, nullptr);
    test_support::ClearRouteLog();
    view->OnStart();
    EXPECT_EQ(Requests(), std::vector<std::string>{"startNavigation(1 targets, progress)"});
    EXPECT_TRUE(Logged("resetRouteDisplay"));
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMapView)));

    // Mode zero changed the route, so three fresh stops are needed here.
    SetRoute({L"Start", L"Via", L"End"}, 0);
    vexo::IntfPtr<RouteManagerImpl> route = document.GetRouteManager();
    // Marks the first two stops reached, which would make index 2 the next target; after start it
    // has to be 0 again.
    route->setReachedBefore(2);
    document.routePlanning = 3;
    // The flag is set before the view is shown, because the caption of the start button is
    // expected to follow it.
    view = Show();
    CString caption;
    view->StartButton().GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption), L"Calculate");
    test_support::ClearRouteLog();
    view->OnStart();
    // All three stops are calculated, those marked reached as well, and no guidance follows.
    EXPECT_EQ(Requests(), std::vector<std::string>{"calculateRoute(3 targets, progress)"});
    EXPECT_EQ(route->getNextTargetIndex(), 0) << "the reached flags are cleared";
    EXPECT_TRUE(bed_.Frame()->GetActiveView()->IsKindOf(RUNTIME_CLASS(CMainMenuView)));
}

} // namespace
