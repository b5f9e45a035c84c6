/*
 * Builds the map screen and keeps it in step with the document, the skin and the navigation
 * library. OnInitialUpdate makes the map window, then the buttons and panes over it, and connects
 * the library's events only once the base view holds the core. Settings flow from the document to
 * the map through OnUpdate with hint 5, and Refresh then decides which controls are visible from
 * the scroll mode, the navigation state and whether the tools are closed. Work is also posted to
 * the view as messages, which OnWndMsg hands to its handlers. State shared under m_lock is a copy
 * of document values, refilled by CopyDocumentState.
 */
#include "ui/views/CMapView.h"

#include "framework/config/CProfileManager.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/TraceHook.h"
#include "navlib/RouteManagerImpl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/resources/Resources.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CSplashWnd.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMapView, CBaseView)

std::atomic<std::uint8_t> g_scrollMode{0};

namespace {

// The flag picture for as long as the mask is being made from it.
struct OwnedBitmap {
    // Owned: the destructor deletes the picture, and a null handle from a failed load is left
    // alone.
    HBITMAP handle;
    ~OwnedBitmap() {
        if (handle != nullptr)
            DeleteObject(handle);
    }
};

// Tests the handle with the system as well, since a CWnd may hold the handle of a window that is
// already gone.
bool Exists(const CWnd& window) {
    return window.m_hWnd != nullptr && IsWindow(window.m_hWnd);
}

// The panes' creation rectangle; their layout sections place them.
constexpr RECT kPaneCreationRect{0, 200, 80, 280};

} // namespace

// The temporary OwnedBitmap lives until m_flagBitmap is constructed and is then deleted, so
// m_flagBitmap may use the handle only during its construction.
CMapView::CMapView()
    : m_flagBitmap(OwnedBitmap{LoadFlagPicture()}.handle, MaskedBitmap::kTopLeftColour) {
    layoutFile_ = kLayoutFile;
    // An auto-reset event that starts unsignalled: each signal releases one waiter, and no reset
    // call is needed.
    m_answerEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    pending_ = {&m_centerButton,     &m_northButton,      &m_zoomInButton,      &m_zoomOutButton,
                &m_closeToolsButton, &m_scrollModeButton, &m_scrollSelectButton};
}

CMapView::~CMapView() {
    // The library's events and the timer go first, so that no handler runs on the handles released
    // below.
    DisconnectLibraryEvents();
    StopDemoTimer();
    if (m_screenBitmap != nullptr)
        DeleteObject(m_screenBitmap);
    if (m_answerEvent != nullptr)
        CloseHandle(m_answerEvent);
}

// --- Managers ---

vexo::IntfPtr<MapControlImpl> CMapView::Map() const {
    // Like the other manager getters below, returns an empty pointer when there is no core, so
    // callers test the result before using it.
    vexo::IntfPtr<MapControlImpl> map;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getMapControl(map, true);
    return map;
}

// create is passed on to the core; false is for callers that can do without a routing object.
vexo::IntfPtr<RoutingImpl> CMapView::Routing(bool create) const {
    vexo::IntfPtr<RoutingImpl> routing;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getRouting(routing, create);
    return routing;
}

vexo::IntfPtr<GPSManagerImpl> CMapView::Gps() const {
    vexo::IntfPtr<GPSManagerImpl> gps;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getGPSManager(gps, true);
    return gps;
}

vexo::IntfPtr<SchematicViewDrawerImpl> CMapView::Drawer() const {
    vexo::IntfPtr<SchematicViewDrawerImpl> drawer;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getSchematicViewDrawer(drawer, true);
    return drawer;
}

bool CMapView::IsNavigating() const {
    vexo::IntfPtr<RoutingImpl> routing = Routing(true);
    // Without a core there is no routing object, and the answer is false.
    return routing && routing->isNavigating();
}

// --- Set-up ---

void CMapView::OnInitialUpdate() {
    // The set-up runs once; m_initialised is set near the end, after the windows and events are in
    // place.
    if (m_initialised != 0)
        return;
    DestroySplashScreen();
    CStrVanDoc* document = GetDocument();
    // Taken from the document because the base view has no copy of the core until its own
    // OnInitialUpdate further down.
    NavLibCorePtr core = document != nullptr ? document->GetNavLibCore() : NavLibCorePtr();
    vexo::IntfPtr<MapControlImpl> map;
    if (!core.IsEmpty())
        core->getMapControl(map, true);
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    // The map window first: the windows of the layer keep no z-order, they paint in the
    // order they were made, so the buttons and panes made after it lie over the map.
    if (map)
        map->createMapWindow(m_hWnd, 0, 0, resolution.GetScreenWidth(),
                             resolution.GetScreenHeight());
    CreateToolButtons();
    CreatePanes();
    m_zoomIndicator.SetMapCore(core);
    if (map) {
        map->setScaleLimits(kMinimumScale, kMaximumScale);
        map->setDrawRequestFlag(true);
        if (document != nullptr) {
            const MapviewSection& mapview = document->mapview;
            map->setMarkerColorB(static_cast<COLORREF>(mapview.arrowMovingMap));
            map->setMarkerColorA(static_cast<COLORREF>(mapview.arrowNavigation));
            map->setShowRawPosition(mapview.showRawGps);
            map->setRawPositionColor(static_cast<COLORREF>(mapview.rawGpsColor));
        }
    }
    // The facade the handlers reach the managers through is the base view's copy.
    CBaseView::OnInitialUpdate();
    // Must follow the base call: the handlers reach the managers through the base view's core.
    ConnectLibraryEvents();
    // Hint 5 is the full pass, which loads all the document's map settings into the map and panes
    // just made.
    OnUpdate(nullptr, 5, nullptr);
    if (Exists(m_closeToolsButton))
        m_closeToolsButton.SetFocus();
    vexo::IntfPtr<GPSManagerImpl> gps = Gps();
    if (map && document != nullptr) {
        // With a valid fix the saved area is not restored. Otherwise the map opens on the area
        // that Activate stored when the view was last left.
        if (!gps || !gps->hasValidFix())
            map->setViewStateText(document->strVan.lastVisibleArea);
        map->setRoute(RouteManagerImpl::Share(document->GetRouteManager()));
        map->setNightMode(document->display.changeMapStyle == 1);
    }
    SetScrollMode(0);
    Activate(true);
    // The map window is hidden while no map is open, and OnDraw fills the view instead.
    // OnMapOpened shows the window again.
    if (map && (core.IsEmpty() || !core->isMapOpen())) {
        if (HWND window = map->getWindowHandle())
            ::ShowWindow(window, SW_HIDE);
    }
    m_initialised = 1;
    // Posted, not called, so that the dialogs start from the message loop after this set-up has
    // returned.
    PostMessage(kStartupDialogs);
    if (document != nullptr && document->demoMode.demoMode)
        StartDemoTimer();
}

void CMapView::CreateToolButtons() {
    // The form's seven buttons, in the order of its template.
    const DWORD style = WS_CHILD | WS_VISIBLE;
    const RECT rect{0, 0, 0, 0};
    // These two are check boxes because Refresh shows the map's north-up and centred states as
    // their check marks.
    m_northButton.Create(L"", style | BS_CHECKBOX, rect, this, kNorthId);
    m_centerButton.Create(L"", style | BS_CHECKBOX, rect, this, kCenterId);
    m_closeToolsButton.Create(L"", style, rect, this, kCloseToolsId);
    m_zoomInButton.Create(L"", style, rect, this, kZoomInId);
    m_zoomOutButton.Create(L"", style, rect, this, kZoomOutId);
    m_scrollModeButton.Create(L"", style, rect, this, kScrollModeId);
    m_scrollSelectButton.Create(L"", style, rect, this, kScrollSelectId);
}

void CMapView::CreatePanes() {
    // Stays empty without a document or a core; both schematic panes are then created with no
    // drawer.
    vexo::IntfPtr<SchematicViewDrawerImpl> drawer;
    if (CStrVanDoc* document = GetDocument()) {
        NavLibCorePtr core = document->GetNavLibCore();
        if (!core.IsEmpty())
            core->getSchematicViewDrawer(drawer, true);
        m_nextInfo.SetMapCore(core);
        m_routeInfo.SetMapCore(core);
    }
    // No WS_VISIBLE: each pane starts hidden until Refresh or a handler shows it.
    const DWORD style = WS_CHILD;
    // A window class of no class of its own, as MFC gives a window created without one.
    const LPCWSTR pane = AfxRegisterWndClass(0);
    // The drawer is set before the window exists, so even the first paint finds it.
    m_schematic.SetDrawer(drawer);
    m_schematic.Create(pane, L"SchematicView", style, kPaneCreationRect, this, kSchematicId);
    m_secondSchematic.SetDrawer(drawer);
    m_secondSchematic.Create(pane, L"SecondarySchematicView", style, kPaneCreationRect, this,
                             kSecondSchematicId);
    m_distance.Create(pane, L"DistanceView", style, kPaneCreationRect, this, kDistanceId);
    m_nextInfo.Create(pane, L"NextInfo", style, kPaneCreationRect, this, kNextInfoId);
    m_routeInfo.Create(pane, L"RouteInfo", style, kPaneCreationRect, this, kRouteInfoId);
    m_fromStreet.Create(pane, L"FromStreet", style, kPaneCreationRect, this, kFromStreetId);
    m_toStreet.Create(pane, L"FromStreet", style, kPaneCreationRect, this, kToStreetId);
    m_signpost.Create(pane, L"SignPostInfo", style, kPaneCreationRect, this, kSignpostId);
    m_infoBar.Create(pane, L"", style, kPaneCreationRect, this, kInfoBarId);
    m_zoomIndicator.Create(pane, L"zoomwin", style, kPaneCreationRect, this, kZoomIndicatorId);
}

void CMapView::CopyDocumentState() {
    CStrVanDoc* document = GetDocument();
    // Held over the reset and all the assignments, so a reader that takes m_lock never sees a
    // half-filled copy. With no document, the copy keeps its default values.
    CriticalSectionGuard guard(m_lock);
    documentState_ = DocumentState{};
    if (document == nullptr)
        return;
    documentState_.companionBound = document->IsCompanionBound();
    documentState_.driveOver = document->routing.driveOver;
    documentState_.language = document->LanguageIndex();
    documentState_.route = document->GetRouteManager();
}

void CMapView::OnMapClosing() {
    // The document drops its targets and route manager next.
    CriticalSectionGuard guard(m_lock);
    // The view lets go of its share in the route here, so its copy does not keep the old route
    // alive. The language and driveOver values stay until the next copy.
    documentState_.route.reset();
    documentState_.companionBound = false;
}

void CMapView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // Hint 5 is handled entirely below and does not reach the base view. Hint 4 goes to the base
    // and then renews the document copy; other hints go to the base alone.
    if (hint != 5) {
        CBaseView::OnUpdate(sender, hint, hintObject);
        if (hint == 4)
            CopyDocumentState();
        return;
    }
    CopyDocumentState();
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    // The panes' distances follow the document's unit settings.
    COverlayPicture::SetUnits(CUnitFormatter::ImperialUnits(), CUnitFormatter::SecondUnit());
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map) {
        map->setShowStreetNames(document->mapview.showStreetNames);
        map->setShowPOIs(document->mapview.showPois);
    }
    ShowSignpost(m_signpostWanted);
    // A copy, so the whole zoom set-up below works from one set of values.
    const AutomodeSection automode = document->automode;
    if (map) {
        // In 3D the map never keeps north up during navigation, whatever north2d says.
        map->setNorthUpNavigating(map->is3DActive() ? false : automode.north2d);
        // For 3D, the value 3 means automatic zoom off, as case 3 does for 2D.
        const bool in3D = automode.autoZoom3d != 3;
        // Values 0 to 2 choose the high, medium or low table for 2D; the 3D table is the same in
        // each case. With autoZoom2d = 1 and autoZoom3d = 3, for example, the map gets medZoom and
        // zoom3d, then setAutoZoom(true, false). Case 3 leaves the tables alone, and any other
        // value leaves the map's zoom as it was.
        switch (automode.autoZoom2d) {
        case 0:
            map->setZoomTables(automode.highZoom, automode.zoom3d);
            map->setAutoZoom(true, in3D);
            break;
        case 1:
            map->setZoomTables(automode.medZoom, automode.zoom3d);
            map->setAutoZoom(true, in3D);
            break;
        case 2:
            map->setZoomTables(automode.lowZoom, automode.zoom3d);
            map->setAutoZoom(true, in3D);
            break;
        case 3:
            map->setAutoZoom(false, in3D);
            break;
        default:
            break;
        }
    }
    for (CRouteInfoPicture* pane : {&m_nextInfo, &m_routeInfo}) {
        pane->SetTwelveHourClock(!document->format.hours24);
        pane->Refresh();
    }
    // Comes last, since the visibility of the panes depends on the settings just applied.
    Refresh();
}

void CMapView::ApplySkin() {
    const std::wstring layout = GetLayoutFolder() + kLayoutFile;
    auto profiles = CProfileManager::GetInstance();
    // Opened before the base view and the panes read their sections, and closed only after the
    // last ReadString below.
    profiles->OpenFile(layout, true);
    CBaseView::ApplySkin();
    // A skin can be applied while panes have no window yet; those are passed over.
    for (CSkinPicture* pane : std::initializer_list<CSkinPicture*>{
             &m_schematic, &m_secondSchematic, &m_distance, &m_nextInfo, &m_routeInfo,
             &m_fromStreet, &m_toStreet, &m_signpost, &m_zoomIndicator})
        if (Exists(*pane))
            pane->ReadLayout(layout);
    if (Exists(m_infoBar))
        m_infoBar.LoadLayout(layout);
    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    // The smaller factor keeps the map's symbols within both directions: scales of 2 across and
    // 1.5 down give 1.5.
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->setDisplayScaleFactor(std::min(resolution.GetScaleX(), resolution.GetScaleY()));
    // Kept in pairs of normal and pressed: 0 and 1 for open tools, 2 and 3 for closed tools.
    // Refresh relies on this order.
    m_closeToolsPictures[0] = profiles->ReadString(layout, L"CloseTools", L"PicNormal", L"");
    m_closeToolsPictures[1] = profiles->ReadString(layout, L"CloseTools", L"PicPressed", L"");
    m_closeToolsPictures[2] = profiles->ReadString(layout, L"OpenTools", L"PicNormal", L"");
    m_closeToolsPictures[3] = profiles->ReadString(layout, L"OpenTools", L"PicPressed", L"");
    m_paintRecord.width = resolution.GetScreenWidth();
    m_paintRecord.height = resolution.GetScreenHeight();
    // The old bitmap is deleted before its handle is overwritten, or each skin change would leak
    // one.
    if (m_screenBitmap != nullptr)
        DeleteObject(m_screenBitmap);
    m_screenBitmap = CreateBitmap(m_paintRecord.width, m_paintRecord.height, 1, 24, nullptr);
    profiles->CloseFile(layout);
    Refresh();
}

void CMapView::OnSkinChanged() {
    CBaseView::OnSkinChanged();
    // The info bar is in this list, while ApplySkin handles it apart because it reads its layout
    // through LoadLayout.
    for (CSkinPicture* pane : std::initializer_list<CSkinPicture*>{
             &m_schematic, &m_secondSchematic, &m_distance, &m_nextInfo, &m_routeInfo,
             &m_fromStreet, &m_toStreet, &m_signpost, &m_infoBar, &m_zoomIndicator})
        if (Exists(*pane))
            pane->ApplySkinStyle();
    CSkinStyle* style = GetSkinStyle();
    // Without a style the map keeps its markers, and the view its sidebar bitmap.
    if (style == nullptr)
        return;
    if (vexo::IntfPtr<MapControlImpl> map = Map()) {
        map->setMarkerStyleA(style->mapHighlight.size, style->mapHighlight.color);
        map->setMarkerStyleB(style->secondHighlight.size, style->secondHighlight.color);
    }
    m_sidebarBitmap = style->GetBitmap(L"Sidebar.bmp");
}

void CMapView::OnLanguageChanged(HINSTANCE module) {
    // Room for 64 characters and the terminator; LoadStringW cuts longer text. The zeroed buffer
    // gives an empty word if the text is missing.
    wchar_t text[65] = {};
    LoadStringW(module, kExitWordText, text, 65);
    // Taken only for the assignment, so the lock is not held while the resource is loaded.
    CriticalSectionGuard guard(m_lock);
    m_exitWord = text;
}

void CMapView::Activate(bool active) {
    CBaseView::Activate(active);
    StatusControls& status = Status();
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<MapControlImpl> map = Map();
    // The status controls outlive the visit to this view: they take the map's layout on entry and
    // the common layout on leaving.
    const std::wstring file =
        GetLayoutFolder() + (active ? std::wstring(kLayoutFile) : kCommonLayoutFile);
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(file, true);
    if (active) {
        // The main menu control is hidden while the map is active and shown again on leaving.
        ShowPane(status.mainmenu, false);
        for (CSkinButton* control :
             std::initializer_list<CSkinButton*>{&status.gps, &status.tmc, &status.battery})
            if (Exists(*control))
                control->ReadLayout(file);
        if (Exists(status.battery))
            status.battery.ShowBatteryState(false);
        Refresh();
        // Without a map the scale is -1, which fails the next test and leaves the zoom step
        // unchanged.
        const double scale = map ? map->getScale() : -1.0;
        if (scale > 0) {
            // The map's scale may lie between two steps, so the nearest one is taken for the
            // indicator.
            m_zoomStep = static_cast<std::uint16_t>(ZoomStepFor(scale, ZoomDirection::Nearest));
            if (Exists(m_zoomIndicator))
                m_zoomIndicator.SetZoomStep(m_zoomStep, false);
        }
    } else {
        // Refresh may have hidden these controls for closed tools or scroll mode, so they are all
        // shown again for the next view.
        ShowPane(status.mainmenu, true);
        ShowPane(status.back, true);
        ShowPane(status.gps, true);
        ShowPane(status.battery, true);
        if (Exists(status.tmc))
            status.tmc.Show(true);
        for (CSkinButton* control :
             std::initializer_list<CSkinButton*>{&status.gps, &status.tmc, &status.battery})
            if (Exists(*control))
                control->ReadLayout(file);
        // Remembers the visible area, which OnInitialUpdate restores when there is no GPS fix.
        if (map && document != nullptr)
            document->strVan.lastVisibleArea = map->getViewStateText();
        if (Exists(status.battery))
            status.battery.ShowBatteryState(true);
    }
    profiles->CloseFile(file);
}

void CMapView::OnMapOpened() {
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (!map)
        return;
    if (HWND window = map->getWindowHandle())
        ::ShowWindow(window, SW_SHOW);
    CStrVanDoc* document = GetDocument();
    // A running demo keeps its own view of the map; without a document the map zooms to the route.
    if (document == nullptr || !document->demoRunning)
        map->zoomToRoute();
}

void CMapView::OnExternalTarget() {
    vexo::IntfPtr<RoutingImpl> routing = Routing(true);
    // Nothing to do unless a navigation is running; the route display is reset only after that has
    // been stopped.
    if (!routing || !routing->isNavigating())
        return;
    routing->stopNavigation();
    if (vexo::IntfPtr<MapControlImpl> map = Map())
        map->resetRouteDisplay();
}

void CMapView::ReturnToMap() {
    SetScrollMode(0);
    // Advice is not repeated while a route is still being calculated.
    if (IsNavigating() && m_routeCalculating == 0)
        RepeatAdvice();
}

void CMapView::OnDraw(CDC* dc) {
    vexo::IntfPtr<MapControlImpl> map;
    const bool mapOpen = !GetNavLibCore().IsEmpty() && GetNavLibCore()->isMapOpen();
    // Only without an open map does the view fill the ground itself; OnInitialUpdate hides the map
    // window in that state.
    if (!mapOpen) {
        dc->FillSolidRect(CRect(0, 0, 320, 240), kNoMapColour);
        OnMapPaint(dc->GetSafeHdc());
    }
    // The base view's drawing without its placeholder: the map view has no background.
    title_.Draw(dc->GetSafeHdc());
}

void CMapView::OnCloseTools() {
    m_toolsClosed = m_toolsClosed != 0 ? 0 : 1;
    Refresh();
    if (vexo::IntfPtr<MapControlImpl> map = Map()) {
        // The buttons lie over the map, so the map window is drawn again where they came or went.
        // FALSE skips erasing it first.
        if (HWND window = map->getWindowHandle())
            ::InvalidateRect(window, nullptr, FALSE);
    }
}

void CMapView::ShowPane(CWnd& pane, bool show) {
    // A window not yet made or already destroyed is skipped, so callers need no check of their
    // own.
    if (Exists(pane))
        pane.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMapView::PostRepaint(const CWnd& window) {
    // Sends the handle, not the object, through the queue; OnRepaintChild checks it again on
    // arrival.
    if (window.m_hWnd != nullptr)
        PostMessage(kRepaintChild, reinterpret_cast<WPARAM>(window.m_hWnd));
}

void CMapView::Refresh() {
    // Calls made before the view has a window end here.
    if (m_hWnd == nullptr)
        return;
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map) {
        if (Exists(m_centerButton))
            m_centerButton.SetCheck(map->isCentered(), true);
        if (Exists(m_northButton))
            m_northButton.SetCheck(map->isNorthUp(), true);
    }
    if (Exists(m_closeToolsButton)) {
        const std::size_t first = m_toolsClosed != 0 ? 2 : 0;
        // One picture serves every state but pressed, which gets its own on the next statement.
        // With closed tools first is 2, so pictures 2 and 3 are used.
        m_closeToolsButton.SetPicture(m_closeToolsPictures[first],
                                      CSkinButton::kAllStates & ~CSkinButton::kPressed);
        m_closeToolsButton.SetPicture(m_closeToolsPictures[first + 1], CSkinButton::kPressed);
    }
    // The close-tools button itself is not hidden by this method in either mode, so closed tools
    // can be opened again.
    const bool open = m_toolsClosed == 0;
    const bool demo = document != nullptr && document->demoRunning;
    StatusControls& status = Status();
    CWnd* guidance[] = {&m_signpost, &m_infoBar,   &m_schematic, &m_secondSchematic, &m_distance,
                        &m_nextInfo, &m_routeInfo, &m_toStreet,  &m_fromStreet};
    // Scroll mode 0 is the normal display, with guidance during a navigation. Any other value
    // shows the zoom and scroll controls and hides all guidance.
    if (g_scrollMode == 0) {
        if (IsNavigating()) {
            ShowSignpost(m_signpostWanted);
            vexo::IntfPtr<SchematicViewDrawerImpl> drawer = Drawer();
            // The schematic panes give way to a special manoeuvre and to a route calculation;
            // beyond that, each needs its own drawing in the drawer.
            const bool free = m_specialManoeuvre == 0 && m_routeCalculating == 0;
            ShowPane(m_schematic, drawer && drawer->hasMain() && free);
            ShowPane(m_secondSchematic, drawer && drawer->hasSecond() && free);
            const bool streets = document == nullptr || document->mapview.showToFromStreet;
            ShowPane(m_fromStreet, streets);
            ShowPane(m_toStreet, streets);
            ShowPane(m_infoBar, document == nullptr || document->mapview.showToolbar);
            if (document == nullptr || document->mapview.distToNextDest)
                ShowPane(m_nextInfo, true);
            else
                ShowPane(m_routeInfo, true);
            ShowPane(m_distance, true);
        } else {
            for (CWnd* pane : guidance)
                ShowPane(*pane, false);
            m_lastFixState = 1;
        }
        for (CWnd* control :
             std::initializer_list<CWnd*>{&m_zoomInButton, &m_zoomOutButton, &m_zoomIndicator,
                                          &m_centerButton, &m_scrollSelectButton})
            ShowPane(*control, false);
        // During a demo these two stay hidden even with the tools open.
        ShowPane(m_northButton, open && !demo);
        ShowPane(m_scrollModeButton, open && !demo);
        if (Exists(status.tmc))
            status.tmc.Show(open);
        ShowPane(status.gps, open);
        ShowPane(status.battery, open);
        CMainFrame* frame = GetFrame();
        // The back button appears only when the frame has an earlier view to return to.
        ShowPane(status.back, frame != nullptr && !frame->IsHistoryEmpty());
    } else {
        for (CWnd* control :
             std::initializer_list<CWnd*>{&m_zoomInButton, &m_zoomOutButton, &m_zoomIndicator,
                                          &m_centerButton, &m_northButton, &m_scrollSelectButton})
            ShowPane(*control, open);
        // Shown whatever the history or the tools, unlike in the normal display.
        ShowPane(status.back, true);
        ShowPane(m_scrollModeButton, false);
        ShowPane(status.tmc, false);
        ShowPane(status.gps, false);
        ShowPane(status.battery, false);
        for (CWnd* pane : guidance)
            ShowPane(*pane, false);
    }
}

// --- Messages and commands ---

bool CMapView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Cases that break end with a zero result; those that need another result or the base view
    // return by themselves.
    switch (message) {
    // Claims the erasing as done, so the background is not wiped before each paint and does not
    // flicker.
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_DESTROY:
        // The program ends: nothing of the library reaches the view's windows any more.
        if (IsNavigating()) {
            if (vexo::IntfPtr<RoutingImpl> routing = Routing(false))
                routing->stopNavigation();
        }
        if (vexo::IntfPtr<GPSManagerImpl> gps = Gps()) {
            if (gps->isPortOpen())
                gps->reapplySettings();
        }
        // Deactivation comes before the events are disconnected, and the base view gets the
        // message last, when the library and the timer are already quiet.
        OnDeactivating();
        DisconnectLibraryEvents();
        StopDemoTimer();
        return CBaseView::OnWndMsg(message, wParam, lParam, result);
    case WM_LBUTTONUP:
        // Mouse coordinates are signed: a low word of 0xFFFB is -5, but would read as 65531
        // without the cast to short.
        OnLButtonUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        *result = 0;
        return true;
    case kRouteCalculationStarted:
        OnRouteCalculationStartedUI();
        break;
    case kRecalculateRoute:
        OnRecalculateRoute();
        break;
    case kNavigationState:
        OnNavigationState(wParam);
        break;
    case kRefresh:
        Refresh();
        break;
    case kStartupDialogs:
        OnStartupDialogs();
        break;
    case kCollisionDialog:
        OnCollisionDialog(wParam, lParam);
        break;
    case kStartDemo:
        OnStartDemo();
        break;
    // The sender needs this result, so the case returns directly; a break would replace it with 0.
    case kGetOverlayPainter:
        *result = OnGetOverlayPainter(wParam);
        return true;
    case kBigUpdate:
        OnBigUpdate();
        break;
    case kRepaintChild:
        OnRepaintChild(wParam);
        break;
    case kShowSignpost:
        // The cast brings back the signed value that was carried in the unsigned wParam.
        ApplySignpost(static_cast<std::int32_t>(wParam));
        break;
    case kSchematicState:
        ApplySchematicState(static_cast<std::uint16_t>(wParam));
        break;
    default:
        return CBaseView::OnWndMsg(message, wParam, lParam, result);
    }
    *result = 0;
    return true;
}

bool CMapView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the control id in the low word is used; the notification code in the high word is not
    // looked at.
    switch (LOWORD(wParam)) {
    case kNorthId:
        OnNorthButton();
        return true;
    case kCenterId:
        OnCenterButton();
        return true;
    case kScrollModeId:
        OnScrollModeButton();
        return true;
    case kCloseToolsId:
        OnCloseTools();
        return true;
    case kZoomInId:
        OnZoomInButton();
        return true;
    case kZoomOutId:
        OnZoomOutButton();
        return true;
    case kScrollSelectId:
        OnScrollSelect();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}

void CMapView::OnRepaintChild(WPARAM window) {
    // The window may have been destroyed between the post and its arrival, so the handle is tested
    // before use.
    HWND child = reinterpret_cast<HWND>(window);
    if (child == nullptr || !IsWindow(child))
        return;
    ::InvalidateRect(child, nullptr, TRUE);
    ::UpdateWindow(child);
}

void CMapView::OnBigUpdate() {
    TraceHook(L"OnBigUpdate Thread ID: %d\n", static_cast<int>(GetCurrentThreadId()));
    StatusControls& status = Status();
    // Each window is repainted at once, in the order of this list. Those never created have a null
    // handle, which OnRepaintChild drops.
    for (CWnd* window : std::initializer_list<CWnd*>{
             &m_toStreet, &m_fromStreet, &m_schematic, &m_secondSchematic, &m_infoBar, &m_nextInfo,
             &m_routeInfo, &status.gps, &status.battery, &m_scrollModeButton, &m_northButton,
             &m_closeToolsButton, &m_signpost, &m_distance})
        OnRepaintChild(reinterpret_cast<WPARAM>(window->m_hWnd));
    TraceHook(L"OnBigUpdate Thread ID: %d finished\n", static_cast<int>(GetCurrentThreadId()));
}
