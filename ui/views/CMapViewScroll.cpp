// Scroll mode and map interaction of the map view: the two modes and the map control's
// settings in each, the reference point, the zoom steps, the tool buttons, the hardware keys
// and the taps on the map.
#include "ui/views/CMapView.h"

#include "framework/core/TraceHook.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "platform/mfc/CWinApp.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IMapViewDialogs.h"
#include "ui/views/detail/ZoomStepFor.h"

#include <algorithm>

namespace {

// Switches the map between following the vehicle (mode 0) and browsing (mode 1), and turns keys,
// buttons and taps into calls on the map. The mode lives in g_scrollMode, which SetScrollMode
// changes after setting up the map and before placing the reference point. Zooming runs both ways:
// keys and buttons choose a step and hand it to the indicator, while a scale reported by the map
// comes back through OnMapScaleChanged. A place under the crosshair goes from OnScrollSelect to
// PlaceActions, which may change the route and have it planned again.
constexpr UINT kNoTargetText = 107;
constexpr UINT kStopDemoText = 779;
constexpr UINT kYesNo = 4;

// The wait cursor for a scope.
struct WaitCursor {
    // The destructor ends what the constructor began, so the cursor is restored on each way out of
    // the scope.
    WaitCursor() {
        if (CWinApp* app = AfxGetApp())
            app->BeginWaitCursor();
    }
    ~WaitCursor() {
        if (CWinApp* app = AfxGetApp())
            app->EndWaitCursor();
    }
};

} // namespace

// Mode 1 is browsing; other values are treated as following. Without a map the mode is still
// stored and the view refreshed.
void CMapView::SetScrollMode(std::uint8_t mode) {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map) {
        if (mode == 1) {
            map->setFollowPosition(false);
            map->setCentered(false);
            map->setNorthUpBrowsing(true);
            // Automatic zoom has to be off here, because SetReferencePoint tests it before the
            // mode and would otherwise not use the crosshair.
            map->setAutoZoom(false, false);
            map->setInterpolation(false);
        } else {
            map->setFollowPosition(true);
            map->setInterpolation(true);
            CStrVanDoc* document = GetDocument();
            // Without a document the value is -1, which matches neither branch: the 3D and north
            // settings stay as they are, and the document is not read.
            const int mapMode = document != nullptr ? document->automode.mode : -1;
            if (mapMode == 0) {
                map->set3DView(false);
                map->setNorthUpNavigating(document->automode.north2d);
            } else if (mapMode == 1) {
                map->set3DView(true);
                map->setNorthUpNavigating(false);
            }
        }
    }
    // Has to come after setFollowPosition(true), because ShowSignpost refuses to show the pane on
    // a map that does not follow the vehicle. During a calculation the signpost stays away.
    if (mode == 0 && IsNavigating() && m_routeCalculating == 0)
        ShowSignpost(m_signpostWanted);
    g_scrollMode = mode;
    // Reads g_scrollMode, so it must run after the assignment; before it, the anchor would be that
    // of the mode just left.
    SetReferencePoint();
    Refresh();
    if (map)
        map->invalidate();
}

void CMapView::SetReferencePoint() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (!map)
        return;
    // Stays all zero if the map has no window, which makes the width and height below 0.
    RECT client{};
    if (HWND window = map->getWindowHandle())
        ::GetClientRect(window, &client);
    const LONG w = client.right - client.left;
    const LONG h = client.bottom - client.top;
    POINT point{};
    // With automatic zoom the anchor is centred at two thirds of the height, which leaves more map
    // ahead of the vehicle. The division comes first: 480 by 272 gives x = 240 and y = 2 * 90 =
    // 180.
    if (map->getAutoZoom())
        point = POINT{w / 2, 2 * (h / 3)};
    else if (g_scrollMode == 1)
        point = kCrosshairCentre;
    else
        point = POINT{171, (m_toStreet.GetLayoutRect().top + 120) / 2};
    map->setPositionAnchor(point.x, point.y);
}

namespace {

enum class Arrow { Up, Down, Left, Right };

} // namespace

// The arrow keys scroll in both modes and stop following the vehicle; the mode stays.
static void ScrollMap(CMapView& view, MapControlImpl& map, Arrow arrow) {
    // Centring is released before the map moves, and the refresh is needed just when it was on.
    if (view.m_centerButton.GetCheck()) {
        map.setCentered(false);
        view.Refresh();
    }
    switch (arrow) {
    case Arrow::Up:
        map.scrollUp();
        break;
    case Arrow::Down:
        map.scrollDown();
        break;
    case Arrow::Left:
        map.scrollLeft();
        break;
    case Arrow::Right:
        map.scrollRight();
        break;
    }
    // From here on ShowSignpost does not show the pane, since it requires a following map;
    // SetScrollMode(0) turns following on again.
    map.setFollowPosition(false);
}

void CMapView::OnHotKeyUp() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        ScrollMap(*this, *map, Arrow::Up);
}
void CMapView::OnHotKeyDown() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        ScrollMap(*this, *map, Arrow::Down);
}
void CMapView::OnHotKeyRight() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        ScrollMap(*this, *map, Arrow::Right);
}
void CMapView::OnHotKeyLeft() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        ScrollMap(*this, *map, Arrow::Left);
}

// Unlike the zoom button, the key first stops following the vehicle; the step itself is the same.
void CMapView::OnHotKeyZoomIn() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->setFollowPosition(false);
    OnZoomInButton();
}

void CMapView::OnHotKeyZoomOut() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->setFollowPosition(false);
    OnZoomOutButton();
}

void CMapView::OnHotKeyInfo() {
    if (IsNavigating())
        RepeatAdvice();
}

// The view history goes first. When it is empty, or there is no frame, the key leaves scroll mode,
// and in mode 0 it does nothing.
void CMapView::GoBack() {
    CMainFrame* frame = GetFrame();
    if (frame != nullptr && !frame->IsHistoryEmpty())
        frame->GoBack();
    else if (g_scrollMode == 1)
        SetScrollMode(0);
}

int CMapView::ZoomStepFor(double scale, ZoomDirection direction) const {
    double scales[CZoomIndicator::kSteps];
    // The step count is limited to the size of the array. Entries past it stay unset, which is why
    // the count is passed along with the array.
    const int count = std::min<int>(m_zoomStepCount, CZoomIndicator::kSteps);
    for (int i = 0; i < count; ++i)
        scales[i] = m_zoomIndicator.GetScale(i);
    // Translates the class's own direction into that of the free function; anything other than In
    // or Out becomes Nearest.
    const map_view::ZoomDirection way = direction == ZoomDirection::In ? map_view::ZoomDirection::In
                                        : direction == ZoomDirection::Out
                                            ? map_view::ZoomDirection::Out
                                            : map_view::ZoomDirection::Nearest;
    return map_view::ZoomStepFor(scales, count, scale, way);
}

void CMapView::OnZoomInButton() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (!map)
        return;
    // Starts from the map's present scale and not from m_zoomStep, so the step is right even when
    // the scale lies between two steps.
    m_zoomStep = static_cast<std::uint16_t>(ZoomStepFor(map->getScale(), ZoomDirection::In));
    m_zoomIndicator.SetZoomStep(m_zoomStep, true);
}

void CMapView::OnZoomOutButton() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (!map)
        return;
    m_zoomStep = static_cast<std::uint16_t>(ZoomStepFor(map->getScale(), ZoomDirection::Out));
    m_zoomIndicator.SetZoomStep(m_zoomStep, true);
}

void CMapView::OnMapScaleChanged(double scale) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // scales.
    if (!(scale > 0.0))
        return;
    m_zoomStep = static_cast<std::uint16_t>(ZoomStepFor(scale, ZoomDirection::Nearest));
    // Passes false where the buttons pass true: the map already has this scale, and the indicator
    // merely follows it.
    m_zoomIndicator.SetZoomStep(m_zoomStep, false);
}

void CMapView::OnNorthButton() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (!map)
        return;
    // Browsing and navigating each have their own north setting, so the button changes that of the
    // current mode and leaves the other alone.
    const bool checked = m_northButton.GetCheck();
    if (g_scrollMode == 1)
        map->setNorthUpBrowsing(checked);
    else
        map->setNorthUpNavigating(checked);
}

void CMapView::OnCenterButton() {
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->setCentered(m_centerButton.GetCheck());
}

void CMapView::OnScrollModeButton() {
    SetScrollMode(g_scrollMode == 1 ? 0 : 1);
}

void CMapView::OnScrollSelect() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    TargetHandle target;
    {
        // The inner scope ends the wait cursor before a message box or the place dialog opens. A
        // missing map leaves the target empty and leads to the same message as a point without a
        // place.
        WaitCursor wait;
        if (map)
            target = map->createTargetAtScreenPoint(kCrosshairCentre);
    }
    if (!target) {
        if (IShellDialogs* dialogs = IShellDialogs::Get())
            dialogs->MessageBox(this, kNoTargetText, MB_OK);
        return;
    }
    PlaceActions(target);
}

void CMapView::PlaceActions(TargetHandle target) {
    IMapViewDialogs* dialogs = IMapViewDialogs::Get();
    if (dialogs == nullptr || !target)
        return;
    std::int32_t action = 0;
    const INT_PTR result = dialogs->ShowPlaceActions(this, target, action);
    // Repaints the view at once, so that the area of the closed dialog is not left blank while a
    // route is calculated.
    Invalidate();
    UpdateWindow();
    if (result != IDOK)
        return;
    CStrVanDoc* document = GetDocument();
    CMainFrame* frame = GetFrame();
    vexo::IntfPtr<MapControlImpl> map = Map();
    vexo::IntfPtr<RouteManagerImpl> route =
        document != nullptr ? document->GetRouteManager() : vexo::IntfPtr<RouteManagerImpl>();
    if (document == nullptr)
        return;
    // A stop added to the route: without navigation the map shows the new stops; during
    // navigation the route is planned again and navigation restarted, or stopped when that
    // fails.
    auto routeChanged = [&] {
        // The lambda captures by reference and is called within this method only, so its
        // references stay valid.
        if (!IsNavigating()) {
            if (map)
                map->clearRoute();
            Invalidate();
            if (map)
                map->invalidate();
            return;
        }
        document->routePlanning = 1;
        // Two calls in a fixed order: the second one, with true, runs only if the first has
        // succeeded. If either fails, navigation is stopped, so it does not go on with a route
        // that lacks the new stop.
        bool calculated = CalculateRoute(false) == kRouteCalculated;
        if (calculated)
            calculated = CalculateRoute(true) == kRouteCalculated;
        if (!calculated)
            if (vexo::IntfPtr<RoutingImpl> routing = Routing(true))
                routing->stopNavigation();
    };
    switch (action) {
    case 1: // start navigation
        document->routePlanning = 0;
        if (map)
            map->resetRouteDisplay();
        if (route) {
            // Clearing first makes the chosen place the only target; earlier stops are dropped.
            route->clear();
            route->addTarget(target);
        }
        document->SetSelectedTarget(target);
        document->AddRecentTarget(target);
        CalculateRoute(true);
        break;
    case 2: // points of interest near it
        document->SetSelectedTarget(target);
        document->destinationPurpose = 4;
        // Only a request of 1 is taken back; other values stay.
        if (document->mapDisplayRequest == 1)
            document->mapDisplayRequest = 0;
        if (frame != nullptr)
            frame->ShowPOINearestView(false);
        break;
    case 3: // store it
        document->StoreTargetAsFavorite(target, this);
        break;
    case 4: // append it to the route
        document->AddRecentTarget(target);
        if (route)
            route->addTarget(target);
        routeChanged();
        break;
    case 5: { // insert it before the first stop not yet reached
        std::int32_t position = route ? route->getNextTargetIndex() : 0;
        // A negative index becomes 0, which inserts at the front and keeps the cast to size_t from
        // producing a huge position. With stops A, B, C and A already reached, the index is 1 and
        // the order becomes A, new, B, C.
        if (position < 0)
            position = 0;
        if (route)
            route->insertTarget(target, static_cast<std::size_t>(position));
        document->AddRecentTarget(target);
        if (!IsNavigating())
            Refresh();
        routeChanged();
        break;
    }
    case 6: // the place for the settings
        document->SetSelectedTarget(target);
        if (frame != nullptr)
            frame->ShowPreferencesView(false);
        break;
    default:
        break;
    }
}

void CMapView::OnMapButtonDown(MapPointerArgs args) {
    vexo::IntfPtr<MapControlImpl> map = Map();
    // Only a 2D map in scroll mode is dragged by the map window itself.
    const bool drag = g_scrollMode == 1 && map && !map->is3DActive();
    // Marking the event as handled keeps the map from dragging. For a drag the flag is left
    // untouched, and it may be null.
    if (!drag && args.handled != nullptr)
        *args.handled = 1;
}

void CMapView::OnMapMouseMove(MapPointerArgs args) {
    (void)args;
}

void CMapView::OnMapButtonUp(MapPointerArgs args) {
    CStrVanDoc* document = GetDocument();
    if (document != nullptr && document->demoRunning) {
        IShellDialogs* dialogs = IShellDialogs::Get();
        if (dialogs != nullptr && dialogs->MessageBox(this, kStopDemoText, kYesNo) == IDYES)
            SetScrollMode(0);
    } else {
        // In mode 0 a tap opens the main menu; in scroll mode it merely restarts the demo timer.
        // Both count as use of the device and so put off the demo.
        if (g_scrollMode == 0) {
            TraceHook(L"LButton up: %i:%i\n", static_cast<int>(LOWORD(args.lParam)),
                      static_cast<int>(HIWORD(args.lParam)));
            if (CMainFrame* frame = GetFrame())
                frame->ShowMainMenuView(false);
        }
        RestartDemoTimer();
    }
    // Set on each path, whether or not the tap led to anything.
    if (args.handled != nullptr)
        *args.handled = 1;
}

void CMapView::OnLButtonUp(int x, int y) {
    const NavLibCorePtr& core = GetNavLibCore();
    // Without an open map a tap anywhere leads to the main menu, and the signpost is not looked
    // at.
    if (!core || !core->isMapOpen()) {
        if (CMainFrame* frame = GetFrame())
            frame->ShowMainMenuView(false);
        return;
    }
    if (m_signpost.GetSafeHwnd() == nullptr || !m_signpost.IsWindowVisible())
        return;
    RECT client{};
    m_signpost.GetClientRect(&client);
    // The right and bottom edges lie outside: a width of 200 accepts x from 0 to 199.
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom)
        return;
    m_signpost.ShowWindow(SW_HIDE);
    // The controls under the signpost show again; the wish to show it stays for the next
    // guidance update.
    CWnd* under[] = {&Status().battery, &m_closeToolsButton, &m_scrollModeButton, &m_northButton,
                     &Status().gps};
    for (CWnd* window : under)
        PostRepaint(*window);
}
