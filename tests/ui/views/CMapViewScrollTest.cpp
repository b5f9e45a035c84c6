// The map view's scroll mode and map interaction on a recording map control: the map
// control's settings of each mode and the reference point, the zoom steps of the zoom keys
// and the scale event, the arrow keys, going back, and the presses and taps on the map.

#include "navlib/RouteManagerImpl.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/ui/views/MapViewBed.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CPOINearestView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/IMapViewDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using test_support::MapViewBed;

// Packs a point as mouse messages carry it in lParam, x in the low 16 bits and y above: At(40, 50)
// gives 50 * 65536 + 40 = 3276840. Both must be non-negative, since the sign bits of a negative x
// would overwrite y.
LPARAM At(int x, int y) {
    return static_cast<LPARAM>(x | y << 16);
}

// Drives the view's handlers directly and reads the outcome from the calls the map control
// recorded, from the view's own fields and from g_scrollMode. The tests for the select command and
// the tool buttons build on it.
class CMapViewScrollTest : public ::testing::Test {
protected:
    // The order matters: the layout file has to exist before the zoom strip reads it, and the
    // strip needs both its layout and the map core before T() is asked for a scale.
    void SetUp() override {
        // The zoom strip's scales come from its layout section, for the layout's scale.
        bed.Bed().WriteLayout(CMapView::kLayoutFile, "[zoomwin]\r\nx=0\r\ny=0\r\n");
        View().m_zoomIndicator.ReadLayout(GetLayoutFolder() + CMapView::kLayoutFile);
        View().m_zoomIndicator.SetMapCore(View().GetNavLibCore());
        // Drops what building the view and the strip may have recorded, so that a test can compare
        // the whole list with what its own steps caused.
        Map().calls.clear();
    }
    CMapView& View() { return bed.View(); }
    test_support::FlatMapControl& Map() { return bed.Map(); }
    // The strip's scale for a zoom step. Scales fall as steps rise, so zooming in moves to a
    // higher step; 0 and 14 are the ends at which the zoom keys stop.
    double T(int step) { return View().m_zoomIndicator.GetScale(step); }

    MapViewBed bed;
};

RUVATO_THREADED_SUITE(CMapViewScrollTest);

TEST_F(CMapViewScrollTest, TheZoomKeysStepThroughTheStripsScales) {
    // The in-between scales below are computed from differences such as T(0) - T(1), which place
    // them between two steps only if the scales differ and fall in this direction.
    ASSERT_GT(T(0), T(1));
    ASSERT_GT(T(13), T(14));
    struct Case {
        const char* what;
        double scale;
        bool in;
        int step;
    };
    // Scales between two steps show how the keys round. Halfway between steps 6 and 7, zooming in
    // gives 7 but zooming out gives 5, not 6. Between steps 0 and 1, zooming out lands on
    // whichever is nearer: a quarter of the way up from T(1) gives 1, a quarter down from T(0)
    // gives 0.
    const Case cases[] = {
        {"in at T(14) stays at 14", T(14), true, 14},
        {"out at T(0) stays at 0", T(0), false, 0},
        {"out nearer T(1) than T(0)", T(1) + (T(0) - T(1)) / 4, false, 1},
        {"out nearer T(0) than T(1)", T(0) - (T(0) - T(1)) / 4, false, 0},
        {"in between T(6) and T(7)", (T(6) + T(7)) / 2, true, 7},
        {"out between T(6) and T(7)", (T(6) + T(7)) / 2, false, 5},
        {"in at T(3)", T(3), true, 4},
    };
    for (const Case& c : cases) {
        Map().calls.clear();
        Map().follow = true;
        Map().scale = c.scale;
        if (c.in)
            View().OnHotKeyZoomIn();
        else
            View().OnHotKeyZoomOut();
        // The step is held both by the view and by its strip, and the two must agree after every
        // key press.
        EXPECT_EQ(View().m_zoomStep, c.step) << c.what;
        EXPECT_EQ(View().m_zoomIndicator.GetZoomStep(), c.step) << c.what;
        EXPECT_DOUBLE_EQ(Map().scale, T(c.step)) << c.what;
        // Following is switched off before the scale is set. Both calls are expected even at the
        // ends, where the step stays at 14 or 0.
        EXPECT_EQ(Map().calls, (Calls{"setFollowPosition(0)", "setScale"})) << c.what;
    }
}

TEST_F(CMapViewScrollTest, TheScaleEventSelectsTheNearestStepWithoutZooming) {
    // A third of the way from T(9) to T(8), so step 9 is the nearer one.
    View().OnMapScaleChanged(T(9) + (T(8) - T(9)) / 3);
    EXPECT_EQ(View().m_zoomStep, 9);
    EXPECT_EQ(View().m_zoomIndicator.GetZoomStep(), 9);
    View().OnMapScaleChanged(-1.0); // no window: ignored
    EXPECT_EQ(View().m_zoomStep, 9);
    // The event reports a scale the map already has. Answering it with a zoom would make the map
    // control change scale in response to its own report.
    EXPECT_TRUE(Map().calls.empty());
}

TEST_F(CMapViewScrollTest, EachModeSetsTheMapControlInOrder) {
    View().SetScrollMode(1);
    EXPECT_EQ(g_scrollMode, 1);
    // The whole list is compared, so an added, missing or reordered call fails. The anchor
    // (160,139) is also the screen point at which the select command looks for a place.
    EXPECT_EQ(Map().calls, (Calls{"setFollowPosition(0)", "setCentered(0)", "setNorthUpBrowsing(1)",
                                  "setAutoZoom(0)(0)", "setInterpolation(0)",
                                  "setPositionAnchor(160,139)", "invalidate"}));

    struct Case {
        int mapMode;
        bool north2d;
        Calls view;
    };
    // The north-up choice for 2D counts in map mode 0 alone: mode 1 switches to 3D and turns
    // north-up off although north2d is true. Mode 7 expects neither call, which leaves both
    // settings as they were.
    const Case cases[] = {
        {0, true, {"set3DView(0)", "setNorthUpNavigating(1)"}},
        {0, false, {"set3DView(0)", "setNorthUpNavigating(0)"}},
        {1, true, {"set3DView(1)", "setNorthUpNavigating(0)"}},
        {7, true, {}},
    };
    // The follow mode's reference point: x 171, halfway between the to-street pane's top
    // and 120 (the pane has read no layout: top 0).
    for (const Case& c : cases) {
        Map().calls.clear();
        bed.Document().automode.mode = c.mapMode;
        bed.Document().automode.north2d = c.north2d;
        // From the second case on the mode is already 0, and the full list is still expected.
        // Setting the same mode again therefore has to apply the settings, as a changed map mode
        // would otherwise not reach the map control.
        View().SetScrollMode(0);
        Calls expected{"setFollowPosition(1)", "setInterpolation(1)"};
        // The calls that depend on the map mode belong between the interpolation and the anchor,
        // hence the list is put together in three parts.
        expected.insert(expected.end(), c.view.begin(), c.view.end());
        expected.insert(expected.end(), {"setPositionAnchor(171,60)", "invalidate"});
        EXPECT_EQ(Map().calls, expected) << c.mapMode;
        EXPECT_EQ(g_scrollMode, 0);
    }
}

// A window class needs a procedure; this one leaves all messages to the default handling, as the
// window serves just to give the map control a size.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CMapViewScrollTest, WithSpeedZoomTheVehicleStandsLowInTheMapWindow) {
    WNDCLASSW wndClass{};
    wndClass.lpfnWndProc = PlainWindowProc;
    wndClass.lpszClassName = L"MapWindowStandIn";
    RegisterClassW(&wndClass);
    Map().window = CreateWindowExW(0, L"MapWindowStandIn", L"", 0, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(Map().window, nullptr);
    Map().autoZoom = true;
    View().SetScrollMode(0);
    // The anchor is the last call but one, with invalidate after it. For the 300 x 200 window, x
    // 150 is half the width and y 132 about two thirds of the way down, which leaves more of the
    // map visible ahead of the vehicle than behind it.
    EXPECT_EQ(Map().calls[Map().calls.size() - 2], "setPositionAnchor(150,132)");
    DestroyWindow(Map().window);
    // The handle is dead once the window is destroyed, so the map control must not keep it while
    // the bed is taken down.
    Map().window = nullptr;
}

TEST_F(CMapViewScrollTest, ArrowKeysScrollAndStopFollowingInBothModes) {
    struct Case {
        std::uint8_t mode;
        bool centreChecked;
        void (CMapView::*key)();
        Calls calls;
    };
    // A checked centre button adds setCentered(0), and it comes before the scroll. Following is
    // switched off after the scroll in both modes.
    const Case cases[] = {
        {0, false, &CMapView::OnHotKeyUp, {"scrollUp", "setFollowPosition(0)"}},
        {0,
         true,
         &CMapView::OnHotKeyDown,
         {"setCentered(0)", "scrollDown", "setFollowPosition(0)"}},
        {1, false, &CMapView::OnHotKeyLeft, {"scrollLeft", "setFollowPosition(0)"}},
        {1,
         true,
         &CMapView::OnHotKeyRight,
         {"setCentered(0)", "scrollRight", "setFollowPosition(0)"}},
    };
    for (const Case& c : cases) {
        g_scrollMode = c.mode;
        // Set before the list is cleared, so that the calls compared are those of the key alone.
        View().m_centerButton.SetCheck(c.centreChecked, false);
        Map().calls.clear();
        (View().*c.key)();
        EXPECT_EQ(Map().calls, c.calls) << int{c.mode} << c.centreChecked;
        EXPECT_EQ(g_scrollMode, c.mode) << "the mode stays";
    }
}

TEST_F(CMapViewScrollTest, GoBackFollowsTheHistoryElseLeavesScrollMode) {
    CMainFrame& frame = *bed.Bed().Frame();
    ASSERT_TRUE(frame.IsHistoryEmpty());
    // Follow mode without a history: nothing.
    View().GoBack();
    EXPECT_TRUE(Map().calls.empty());
    EXPECT_EQ(frame.GetActiveView(), &View());
    // Scroll mode without a history: back to follow mode.
    View().SetScrollMode(1);
    Map().calls.clear();
    View().GoBack();
    EXPECT_EQ(g_scrollMode, 0);
    // The first call of the follow mode's settings shows that the mode was really applied to the
    // map control and not just noted in g_scrollMode.
    EXPECT_EQ(Map().calls.front(), "setFollowPosition(1)");
    // With a history: the frame goes back, the mode stays.
    frame.ShowMainMenuView(false);
    // Going to the main menu and back to the map leaves the menu in the history, which is where
    // GoBack is expected to lead.
    frame.ShowMapView(false, false);
    ASSERT_FALSE(frame.IsHistoryEmpty());
    ASSERT_EQ(frame.GetActiveView(), &View());
    View().SetScrollMode(1);
    View().GoBack();
    // The history takes precedence over leaving scroll mode: one GoBack does one or the other, not
    // both.
    EXPECT_EQ(g_scrollMode, 1);
    EXPECT_NE(dynamic_cast<CMainMenuView*>(frame.GetActiveView()), nullptr);
}

TEST_F(CMapViewScrollTest, OnlyA2DMapInScrollModeIsDragged) {
    struct Case {
        std::uint8_t mode;
        bool view3D;
        BYTE handled;
    };
    // A press left at 0 goes on to the map control, which can then drag the map. The other three
    // combinations report 1 and so keep the press from it.
    const Case cases[] = {{0, false, 1}, {0, true, 1}, {1, false, 0}, {1, true, 1}};
    for (const Case& c : cases) {
        g_scrollMode = c.mode;
        Map().view3D = c.view3D;
        BYTE handled = 0;
        View().OnMapButtonDown(MapPointerArgs{0, At(100, 100), &handled});
        EXPECT_EQ(handled, c.handled) << int{c.mode} << c.view3D;
    }
}

TEST_F(CMapViewScrollTest, ATapOpensTheMainMenuOnlyInFollowMode) {
    CMainFrame& frame = *bed.Bed().Frame();
    g_scrollMode = 1;
    BYTE handled = 0;
    View().OnMapButtonUp(MapPointerArgs{0, At(40, 50), &handled});
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(frame.GetActiveView(), &View());

    g_scrollMode = 0;
    // Reset, because the first tap left it at 1 and the check below would pass without the handler
    // doing anything.
    handled = 0;
    View().OnMapButtonUp(MapPointerArgs{0, At(40, 50), &handled});
    EXPECT_EQ(handled, 1);
    EXPECT_NE(dynamic_cast<CMainMenuView*>(frame.GetActiveView()), nullptr);
}

// The message boxes asked for, answered with OK.
class RecordingShellDialogs : public IShellDialogs {
public:
    void CancelAllDialogs() override {}
    // Returns at once instead of waiting for a user, which would block the test. The ids pile up
    // in order and are not cleared between the cases of a test.
    INT_PTR MessageBox(CWnd*, UINT textId, UINT) override {
        boxes.push_back(textId);
        return IDOK;
    }
    std::vector<UINT> boxes;
};

// The address action popup: answers with its result and action, and keeps the place shown.
class ChoosingDialogs : public IMapViewDialogs {
public:
    // The action is handed out whatever the result, so a cancelled popup still carries a number
    // and the view has to go by the result. A null target, or one without a position, is kept as
    // (-1, -1), so shown grows by one for each call.
    INT_PTR ShowPlaceActions(CWnd*, const TargetHandle& target, std::int32_t& chosen) override {
        GeoPointF point{};
        shown.push_back(target && target->getPosition(point) ? point : GeoPointF{-1, -1});
        chosen = action;
        return result;
    }
    INT_PTR result = IDOK;
    std::int32_t action = 0;
    std::vector<GeoPointF> shown;
};

class CMapViewSelectTest : public CMapViewScrollTest {
protected:
    void SetUp() override {
        CMapViewScrollTest::SetUp();
        IShellDialogs::Set(&boxes);
        IMapViewDialogs::Set(&popup);
    }
    // The two dialog objects are members of this class and are destroyed before the bed in the
    // base class. Taking them out here keeps the bed's teardown from reaching destroyed objects.
    void TearDown() override {
        IShellDialogs::Set(nullptr);
        IMapViewDialogs::Set(nullptr);
    }
    // SendMessageW returns after the view has handled the command; pumping afterwards lets
    // messages posted meanwhile run too, before the test looks at the result.
    void Command(UINT id) {
        SendMessageW(View().GetSafeHwnd(), WM_COMMAND, id, 0);
        test_support::PumpMessages();
    }
    // A target under the crosshair at the map point.
    void PlaceUnderCrosshair(const GeoPointF& point) {
        Map().targetAtPoint = TargetImpl::Make(nullptr);
        Map().targetAtPoint->setCoordinates(point);
    }
    std::size_t RouteCount() { return bed.Document().GetRouteManager()->getCount(); }

    RecordingShellDialogs boxes;
    ChoosingDialogs popup;
};

RUVATO_THREADED_SUITE(CMapViewSelectTest);

TEST_F(CMapViewSelectTest, WithoutAPlaceUnderTheCrosshairMessageBox107) {
    View().SetScrollMode(1);
    Map().calls.clear();
    Command(CMapView::kScrollSelectId);
    EXPECT_EQ(Map().calls, Calls{"createTargetAtScreenPoint(160,139)"});
    EXPECT_EQ(boxes.boxes, std::vector<UINT>{107});
    EXPECT_TRUE(popup.shown.empty());
}

TEST_F(CMapViewSelectTest, ThePlaceActionsActOnThePlaceUnderTheCrosshair) {
    const GeoPointF place{13.01f, 51.99f};
    const GeoPointF stop{13.02f, 51.98f};
    CMainFrame& frame = *bed.Bed().Frame();
    struct Case {
        const char* what;
        INT_PTR result;
        std::int32_t action;
    };
    // The cancelled case carries action 1, which with OK would start navigation. Action 9 stands
    // for a number the view does not know: it must leave the route and the active view alone.
    const Case cases[] = {
        {"cancelled", IDCANCEL, 1},
        {"append to the route", IDOK, 4},
        {"insert before the first stop not reached", IDOK, 5},
        {"points of interest near it", IDOK, 2},
        {"the place for the settings", IDOK, 6},
        {"an unknown action", IDOK, 9},
    };
    for (const Case& c : cases) {
        // Actions 2 and 6 leave another view active, so each case first returns to the map and
        // then rebuilds the route with its single stop.
        frame.ShowMapView(false, true);
        View().SetScrollMode(1);
        bed.Document().GetRouteManager()->clear();
        bed.AddRouteTarget(stop);
        // Starts at 1 so that a reset is visible: the search near the place turns it to 0, while
        // the cases that stay on the map must keep it.
        bed.Document().mapDisplayRequest = 1;
        bed.Document().destinationPurpose = 0;
        PlaceUnderCrosshair(place);
        Map().calls.clear();
        popup.shown.clear();
        popup.result = c.result;
        popup.action = c.action;
        Command(CMapView::kScrollSelectId);
        ASSERT_EQ(popup.shown.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(popup.shown[0].x, place.x) << c.what;
        EXPECT_TRUE(boxes.boxes.empty()) << c.what;

        GeoPointF first{}, last{};
        TargetHandle target;
        bed.Document().GetRouteManager()->getTarget(target, 0);
        target->getPosition(first);
        // With one target, first and last are the same stop. After action 4 the order is stop,
        // place (13.02, 13.01); after action 5 it is place, stop, because the stop has not been
        // reached yet.
        bed.Document().GetRouteManager()->getTarget(target, RouteCount() - 1);
        target->getPosition(last);
        const bool added = c.action == 4 || c.action == 5;
        EXPECT_EQ(RouteCount(), added && c.result == IDOK ? 2u : 1u) << c.what;
        if (c.result == IDOK && c.action == 4) {
            EXPECT_FLOAT_EQ(last.x, place.x);
            EXPECT_FLOAT_EQ(first.x, stop.x);
        }
        if (c.result == IDOK && c.action == 5) {
            EXPECT_FLOAT_EQ(first.x, place.x);
            EXPECT_FLOAT_EQ(last.x, stop.x);
        }
        // Without navigation a changed route is dropped from the map and drawn anew.
        EXPECT_EQ(std::count(Map().calls.begin(), Map().calls.end(), "clearRoute"),
                  added && c.result == IDOK ? 1 : 0)
            << c.what;
        GeoPointF selected{};
        const bool selects = c.result == IDOK && (c.action == 2 || c.action == 6);
        if (selects) {
            ASSERT_TRUE(bed.Document().GetSelectedTarget()) << c.what;
            bed.Document().GetSelectedTarget()->getPosition(selected);
            EXPECT_FLOAT_EQ(selected.x, place.x) << c.what;
        }
        CView* active = frame.GetActiveView();
        if (c.result == IDOK && c.action == 2) {
            EXPECT_NE(dynamic_cast<CPOINearestView*>(active), nullptr);
            EXPECT_EQ(bed.Document().destinationPurpose, 4);
            EXPECT_EQ(bed.Document().mapDisplayRequest, 0);
        } else if (c.result == IDOK && c.action == 6) {
            EXPECT_NE(dynamic_cast<CPreferencesView*>(active), nullptr);
        } else {
            EXPECT_EQ(active, &View()) << c.what;
            EXPECT_EQ(bed.Document().mapDisplayRequest, 1) << c.what;
        }
    }
}

TEST_F(CMapViewSelectTest, StartingNavigationReplacesTheRouteByThePlace) {
    bed.AddRouteTarget(GeoPointF{13.02f, 51.98f});
    bed.Document().routePlanning = 1;
    View().SetScrollMode(1);
    PlaceUnderCrosshair(GeoPointF{13.01f, 51.99f});
    popup.action = 1;
    Map().calls.clear();
    Command(CMapView::kScrollSelectId);
    EXPECT_EQ(bed.Document().routePlanning, 0);
    // Index 1, since the command's first call asks for the target under the crosshair.
    EXPECT_EQ(Map().calls[1], "resetRouteDisplay");
    // One target at 13.01 means that the old stop at 13.02 is gone, not merely moved behind the
    // new one.
    ASSERT_EQ(RouteCount(), 1u);
    TargetHandle target;
    GeoPointF point{};
    bed.Document().GetRouteManager()->getTarget(target, 0);
    target->getPosition(point);
    EXPECT_FLOAT_EQ(point.x, 13.01f);
    ASSERT_TRUE(bed.Document().GetSelectedTarget());
}

TEST_F(CMapViewSelectTest, TheToolButtonsSwitchNorthUpCentringAndTheMode) {
    struct Case {
        std::uint8_t mode;
        bool checked;
        std::string call;
    };
    // One button serves two separate settings of the map control: browsing in scroll mode,
    // navigating in follow mode. The command takes the value from the button's check, which is
    // therefore set beforehand.
    const Case cases[] = {{1, true, "setNorthUpBrowsing(1)"},
                          {1, false, "setNorthUpBrowsing(0)"},
                          {0, true, "setNorthUpNavigating(1)"},
                          {0, false, "setNorthUpNavigating(0)"}};
    for (const Case& c : cases) {
        g_scrollMode = c.mode;
        View().m_northButton.SetCheck(c.checked, false);
        Map().calls.clear();
        Command(CMapView::kNorthId);
        // Stops the test here if nothing was recorded, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(Map().calls.empty());
        EXPECT_EQ(Map().calls.front(), c.call);
    }
    View().m_centerButton.SetCheck(true, false);
    Map().calls.clear();
    Command(CMapView::kCenterId);
    ASSERT_FALSE(Map().calls.empty());
    EXPECT_EQ(Map().calls.front(), "setCentered(1)");

    g_scrollMode = 0;
    Command(CMapView::kScrollModeId);
    EXPECT_EQ(g_scrollMode, 1);
    Command(CMapView::kScrollModeId);
    EXPECT_EQ(g_scrollMode, 0);
}

TEST_F(CMapViewSelectTest, ATapOnTheSignpostHidesItUntilTheNextGuidance) {
    CMainFrame& frame = *bed.Bed().Frame();
    bed.SetMapOpen(true);
    View().m_signpostWanted = 1;
    // The pane covers x 0 to 99 and y 0 to 39 of the view, so the tap at (120, 20) misses it and
    // the one at (50, 20) hits it.
    View().m_signpost.MoveWindow(0, 0, 100, 40, FALSE);
    View().m_signpost.ShowWindow(SW_SHOW);
    // Outside the pane: nothing.
    SendMessageW(View().GetSafeHwnd(), WM_LBUTTONUP, 0, At(120, 20));
    EXPECT_TRUE(View().m_signpost.IsWindowVisible());
    SendMessageW(View().GetSafeHwnd(), WM_LBUTTONUP, 0, At(50, 20));
    EXPECT_FALSE(View().m_signpost.IsWindowVisible());
    // The tap hides the window but leaves the wish for a signpost standing, which is what lets a
    // later guidance show it again.
    EXPECT_EQ(View().m_signpostWanted, 1);
    EXPECT_EQ(frame.GetActiveView(), &View());
    // Without a map a tap opens the main menu.
    bed.SetMapOpen(false);
    SendMessageW(View().GetSafeHwnd(), WM_LBUTTONUP, 0, At(50, 20));
    EXPECT_NE(dynamic_cast<CMainMenuView*>(frame.GetActiveView()), nullptr);
}

} // namespace
