// The new destination menu: home without an address, home navigated to, and the ways on
// to the destination menu (purpose back to plain navigation) and the route manager.

#include "ui/views/CNewDestView.h"

#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/MenuNavLibCore.h"
#include "tests/support/ui/views/ProgramBed.h"
#include "tests/support/ui/views/RecordingMenuDialogs.h"
#include "ui/views/CMapView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CTargetView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::MenuNavLibCore;
using test_support::MenuRecord;
using test_support::ProgramBed;
using test_support::RecordingMenuDialogs;
using test_support::World;

// Every test gets a fresh ProgramBed running on MenuNavLibCore and judges a tap by three things:
// the active view, the document's fields and the call names collected in World().calls.
class CNewDestViewTest : public ::testing::Test {
protected:
    // World is shared state outside the fixture, so it is reset and filled before the bed is made;
    // a program reading it while starting already finds country 49 and a valid fix.
    void SetUp() override {
        test_support::ResetWorld();
        World().countries = {{49, L"Germany", {}}};
        World().gps.status = GPSInfo::kValidFix;
        bed_ = std::make_unique<ProgramBed>("", &MenuNavLibCore::Make);
    }
    void TearDown() override {
        // The bed goes first, so the program ends while the world it was started with is still in
        // place.
        bed_.reset();
        test_support::ResetWorld();
    }
    CNewDestView* Show() {
        bed_->Frame()->ShowNewDestView(false);
        test_support::PumpMessages();
        // What the views did on their way up (the map view sets up its map) is not the test\'s.
        World().calls.clear();
        // Null if some other view is active, which is why the tests assert the pointer before they
        // tap.
        return dynamic_cast<CNewDestView*>(bed_->Frame()->GetActiveView());
    }
    static void Tap(CWnd* view, UINT id) {
        // SendMessage returns once the handler has run; the pump then handles what the handler
        // posted, so the checks after a tap see the final state.
        view->SendMessage(WM_COMMAND, id, 0);
        test_support::PumpMessages();
    }
    template <class View> bool Shown() const {
        return dynamic_cast<View*>(bed_->Frame()->GetActiveView()) != nullptr;
    }

    std::unique_ptr<ProgramBed> bed_;
};
// The program's document runs its power and light threads.
RUVATO_THREADED_SUITE(CNewDestViewTest);

// A stored home with an empty city must count as no home. The order of the cases matters: they
// share one bed, and the second leaves a home in the document.
TEST_F(CNewDestViewTest, WithoutAHomeCityHomeShowsMessage103AndStays) {
    struct Case {
        const char* name;
        bool set;
        const wchar_t* city;
    };
    const Case cases[] = {{"none stored", false, L""}, {"a home without city", true, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set) {
            StoredTargetHandle home = MenuRecord::Make(L"Home", 49, c.city);
            bed_->Document()->SetHomeTarget(home);
        }
        CNewDestView* view = Show();
        ASSERT_NE(view, nullptr);
        // Created anew in each round, so its log holds the message of this tap alone.
        RecordingMenuDialogs dialogs;
        Tap(view, CNewDestView::kHomeId);
        EXPECT_EQ(dialogs.log, std::vector<std::string>{"message 103 type 0"});
        EXPECT_TRUE(World().calls.empty());
        EXPECT_EQ(bed_->Frame()->GetActiveView(), view);
    }
}

// The mirror case: a home with a city brings up no message, starts navigation before setting the
// route, and remains stored as the home afterwards.
TEST_F(CNewDestViewTest, HomeNavigatesToTheStoredHomeAddress) {
    StoredTargetHandle home = MenuRecord::Make(L"Home", 49, L"Bonn");
    bed_->Document()->SetHomeTarget(home);
    CNewDestView* view = Show();
    ASSERT_NE(view, nullptr);
    RecordingMenuDialogs dialogs;
    Tap(view, CNewDestView::kHomeId);
    EXPECT_TRUE(dialogs.log.empty());
    EXPECT_EQ(World().calls, (std::vector<std::string>{"startNavigation", "setRoute"}));
    EXPECT_EQ(bed_->Document()->GetSelectedTarget()->getCityName(), L"Bonn");
    EXPECT_TRUE(Shown<CMapView>());
    EXPECT_EQ(bed_->Document()->GetHomeTarget()->cityName, L"Bonn");
}

TEST_F(CNewDestViewTest, NavigationSetsPlainNavigationAndRouteOpensTheRouteManager) {
    CNewDestView* view = Show();
    ASSERT_NE(view, nullptr);
    // A value other than 0, set after the view is up, so the 0 read back can only come from the
    // tap.
    bed_->Document()->destinationPurpose = 3;
    Tap(view, CNewDestView::kNavigationId);
    EXPECT_EQ(bed_->Document()->destinationPurpose, 0);
    EXPECT_TRUE(Shown<CTargetView>());

    // The route button must leave the purpose alone: 1 goes in and 1 is still there once the route
    // manager shows.
    view = Show();
    bed_->Document()->destinationPurpose = 1;
    Tap(view, CNewDestView::kRouteId);
    EXPECT_TRUE(Shown<CRouteManagerView>());
    EXPECT_EQ(bed_->Document()->destinationPurpose, 1);
}

} // namespace
