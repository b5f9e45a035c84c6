/*
 * Runs the start screen's buttons: it captions, skins and enables them, and turns taps into view
 * changes or into navigation and sound calls. OnCommand receives the taps, while OnWndMsg receives
 * the exit request and the GPS results posted from another thread. Refresh brings the buttons in
 * line with the map, GPS, routing and mute state; it runs at creation, on activation and after a
 * mute change. The GPS event is connected by OnActivating and dropped by OnDeactivating. A new
 * destination first passes the question about a running navigation or, failing that, the old-map
 * notice.
 */
#include "ui/views/CMainMenuView.h"

#include "framework/config/CProfileManager.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "platform/mfc/CWinApp.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/CSplashWnd.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IMenuViewDialogs.h"
#include "ui/views/detail/LanguageText.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CMainMenuView, CBaseView)

namespace {

// The first day on which the map data counts as possibly out of date.
constexpr WORD kOutdatedYear = 2007;
constexpr WORD kOutdatedMonth = 3;
// One draw in five shows the notice: 1 + k (0 to 99) at most 20.
constexpr int kNoticeShare = 20;

// Function statics are built on first use, so a source can be set even while other statics are
// still being initialised.
CMainMenuView::DateSource& DateSourceSlot() {
    static CMainMenuView::DateSource source;
    return source;
}

CMainMenuView::RandomSource& RandomSourceSlot() {
    static CMainMenuView::RandomSource source;
    return source;
}

SYSTEMTIME Today() {
    if (DateSourceSlot())
        return DateSourceSlot()();
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return now;
}

int Draw(unsigned seed) {
    if (RandomSourceSlot())
        return RandomSourceSlot()(seed);
    // Seeding before each draw makes the result depend on the seed alone. The mask keeps it within
    // 0 to 32767 even where RAND_MAX is larger.
    std::srand(seed);
    return std::rand() & 0x7FFF;
}

} // namespace

void CMainMenuView::SetDateSource(DateSource source) {
    DateSourceSlot() = std::move(source);
}

void CMainMenuView::SetRandomSource(RandomSource source) {
    RandomSourceSlot() = std::move(source);
}

CMainMenuView::CMainMenuView() {
    layoutFile_ = kLayout;
    pending_ = {&target_, &route_, &config_, &nearby_, &mute_, &stopNavi_};
}

// A view deleted while still connected would leave the GPS event pointing at a dead object. After
// an earlier disconnect the call does nothing.
CMainMenuView::~CMainMenuView() {
    DisconnectGps();
}

void CMainMenuView::OnInitialUpdate() {
    // Must come before Refresh, which calls OnGpsInfo: with thread_ still 0, that would post a
    // message instead of switching the button directly.
    thread_ = GetCurrentThreadId();
    window_ = m_hWnd;
    const struct {
        CLinkedButton& button;
        UINT id;
    } buttons[] = {{target_, kTargetId}, {route_, kRouteId}, {config_, kConfigId},
                   {nearby_, kNearbyId}, {mute_, kMuteId},   {stopNavi_, kStopNaviId}};
    // The windows must exist before Refresh enables and shows them and the focus is set.
    for (const auto& entry : buttons)
        entry.button.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, entry.id);
    // Neither visible nor enabled, so it cannot be tapped; a command carrying its id still reaches
    // OnExit through OnCommand.
    exit_.Create(L"", WS_CHILD | WS_DISABLED, RECT{0, 0, 1, 1}, this, kExitId);
    CBaseView::OnInitialUpdate();
    Refresh();
    target_.SetFocus();
    DestroySplashScreen();
    if (CMainFrame* frame = GetFrame())
        frame->BringToFront();
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

void CMainMenuView::ApplySkin() {
    CBaseView::ApplySkin();
    const std::wstring file = GetLayoutFolder() + kLayout;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(file, true);
    // The section holds two picture pairs. The _Mute pair is shown while the sound is on, the
    // plain pair while it is off; Refresh chooses between them.
    muteNormal_ = profiles->ReadString(file, L"mute", L"BackNormal_Mute", L"");
    mutePressed_ = profiles->ReadString(file, L"mute", L"BackPressed_Mute", L"");
    unmuteNormal_ = profiles->ReadString(file, L"mute", L"BackNormal", L"");
    unmutePressed_ = profiles->ReadString(file, L"mute", L"BackPressed", L"");
    profiles->CloseFile(file);
}

void CMainMenuView::LoadBackground() {
    CSkinStyle* style = GetSkinStyle();
    // Without a skin style the present background stays.
    if (style == nullptr)
        return;
    SetBackground(CLayoutResolution::Instance().IsLandscape() ? style->GetMainLandscapeBackground()
                                                              : style->GetMainBackground());
}

void CMainMenuView::OnLanguageChanged(HINSTANCE module) {
    const struct {
        CLinkedButton& button;
        UINT text;
    } captions[] = {{target_, 742}, {route_, 753}, {config_, 5},
                    {nearby_, 135}, {mute_, 788},  {stopNavi_, 163}};
    for (const auto& caption : captions)
        caption.button.SetWindowText(views_detail::LanguageText(module, caption.text).c_str());
    title_.SetText(views_detail::LanguageText(module, kTitleText));
}

void CMainMenuView::OnActivating() {
    ConnectGps();
}

void CMainMenuView::OnDeactivating() {
    DisconnectGps();
}

void CMainMenuView::ConnectGps() {
    // Dropping the old connection first keeps a second activation from connecting the handler
    // twice.
    DisconnectGps();
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getGPSManager(gps_, true);
    if (!gps_.IsEmpty())
        gps_->statusEvent.connect(this, &CMainMenuView::OnGpsInfo);
}

void CMainMenuView::DisconnectGps() {
    // An empty gps_ means there is nothing to disconnect, so deactivation, WM_DESTROY and the
    // destructor can each call this in turn.
    if (gps_.IsEmpty())
        return;
    gps_->statusEvent.disconnect(this);
    gps_.reset();
}

void CMainMenuView::Activate(bool active) {
    CBaseView::Activate(active);
    if (active) {
        Refresh();
        target_.SetFocus();
    }
}

void CMainMenuView::Refresh() {
    const NavLibCorePtr& core = GetNavLibCore();
    // A missing core counts as a closed map, and the destination and route buttons are then
    // disabled.
    const bool mapOpen = !core.IsEmpty() && core->isMapOpen();
    target_.EnableWindow(mapOpen);
    route_.EnableWindow(mapOpen);

    GPSInfo info;
    vexo::IntfPtr<GPSManagerImpl> gps;
    if (!core.IsEmpty())
        core->getGPSManager(gps, true);
    if (!gps.IsEmpty())
        gps->getGPSInfo(info);
    // Runs on the view's own thread here, so the button is switched at once and does not wait for
    // the next report.
    OnGpsInfo(&info);

    vexo::IntfPtr<RoutingImpl> routing;
    if (!core.IsEmpty())
        core->getRouting(routing, false);
    // No routing object simply means that no navigation is running.
    const bool navigating = !routing.IsEmpty() && routing->isNavigating();
    stopNavi_.ShowWindow(navigating ? SW_SHOW : SW_HIDE);

    CStrVanDoc* document = GetDocument();
    const bool muted = document != nullptr && document->IsMuted();
    // All states first, then the pressed one: in the reverse order the pressed picture would be
    // overwritten.
    mute_.SetBackground(muted ? unmuteNormal_ : muteNormal_, CSkinButton::kAllStates);
    mute_.SetBackground(muted ? unmutePressed_ : mutePressed_, CSkinButton::kPressed);
}

void CMainMenuView::OnGpsInfo(const GPSInfo* info) {
    const bool valid = info != nullptr && info->status == GPSInfo::kValidFix;
    // The GPS manager reports on its own thread, which must never touch the window.
    if (GetCurrentThreadId() == thread_)
        nearby_.EnableWindow(valid);
    else
        ::PostMessageW(window_, kGpsEnableMessage, valid ? 1 : 0, 0);
}

bool CMainMenuView::IsMapDataOutdated() {
    CStrVanDoc* document = GetDocument();
    // With noticeForUpdate off, the check ends before a number is drawn.
    if (document == nullptr || !document->strVan.noticeForUpdate)
        return false;
    const int r = Draw(GetTickCount());
    // Scales 0 to 32767 down to 0 to 99 in whole numbers. For r = 6553, 655300 / 32768 gives k =
    // 19, and 1 + 19 = 20 still passes; r = 6554 gives k = 20, and 21 fails. So 6554 of the 32768
    // values let the date decide.
    const int k = r * 100 / 32768;
    if (1 + k > kNoticeShare)
        return false;
    const SYSTEMTIME today = Today();
    // The month counts only within 2007: February 2007 is false, March 2007 is true, and January
    // 2008 is true by its year alone.
    return today.wYear > kOutdatedYear ||
           (today.wYear == kOutdatedYear && today.wMonth >= kOutdatedMonth);
}

void CMainMenuView::OnNewDestination() {
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<RoutingImpl> routing;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getRouting(routing, false);
    // The old-map check sits in the else branch, so one tap brings up at most one of the two
    // dialogs.
    if (!routing.IsEmpty() && routing->isNavigating()) {
        IShellDialogs* dialogs = IShellDialogs::Get();
        // Any answer but yes, or no dialog service at all, leaves the navigation running and the
        // menu on screen.
        if (dialogs == nullptr || dialogs->MessageBox(this, kStopQuestion, 4) != IDYES)
            return;
        StopNavigation();
    } else if (IsMapDataOutdated()) {
        IMenuViewDialogs* dialogs = IMenuViewDialogs::Get();
        // A no clears the flag, which ends the notice for later taps. The destination view opens
        // whatever the answer.
        if (dialogs != nullptr && dialogs->ShowOldMapNotice(this) == IDNO && document != nullptr)
            document->strVan.noticeForUpdate = false;
    }
    if (document != nullptr)
        document->destinationPurpose = 0;
    if (CMainFrame* frame = GetFrame())
        frame->ShowNewDestView(true);
}

void CMainMenuView::StopNavigation() {
    const NavLibCorePtr& core = GetNavLibCore();
    if (core.IsEmpty())
        return;
    {
        // The block limits the wait cursor to the library's stop; it ends before the map and
        // targets are cleaned up.
        CWaitCursor wait;
        vexo::IntfPtr<RoutingImpl> routing;
        core->getRouting(routing, false);
        OutputDebugStringW(L"stopNavigation...\n");
        if (!routing.IsEmpty())
            routing->stopNavigation();
        OutputDebugStringW(L"... stopNavigation complete\n");
    }
    vexo::IntfPtr<MapControlImpl> map;
    core->getMapControl(map, false);
    if (!map.IsEmpty())
        map->clearRoute();
    // The route manager keeps its targets; only their calculated results and the reached marks are
    // reset.
    if (CStrVanDoc* document = GetDocument()) {
        if (vexo::IntfPtr<RouteManagerImpl> route = document->GetRouteManager()) {
            for (std::size_t i = 0; i < route->getCount(); ++i) {
                TargetHandle target;
                if (route->getTarget(target, i))
                    target->resetRouteResult();
            }
            route->resetReached();
        }
    }
    // Hidden directly, since nothing else that Refresh sets needs to change here.
    stopNavi_.ShowWindow(SW_HIDE);
}

void CMainMenuView::OnMute() {
    if (CStrVanDoc* document = GetDocument()) {
        if (document->IsMuted())
            document->Unmute();
        else
            document->Mute();
    }
    // Swaps the button's pictures to match the new state.
    Refresh();
}

void CMainMenuView::OnExit() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pMainWnd == nullptr)
        return;
    const HWND frame = app->m_pMainWnd->m_hWnd;
    // A post fails only for a frame that is gone or a full queue; neither is worth waiting
    // for long.
    for (int attempt = 0; attempt < kExitPostAttempts; ++attempt) {
        if (::PostMessageW(frame, WM_FRAME_CLOSE, 0, 0))
            return;
        // Ten attempts with 10 ms after each failure hold up this thread for about 100 ms before
        // it gives up.
        Sleep(kExitRetryPauseMs);
    }
    OutputDebugStringW(L"MainMenu: the frame takes no close message\n");
}

bool CMainMenuView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case kExitMessage:
        OnExit();
        *result = 0;
        return true;
    case kGpsEnableMessage:
        // A posted report can be handled at a time when the button has no window.
        if (nearby_.m_hWnd != nullptr)
            nearby_.EnableWindow(wParam != 0);
        *result = 0;
        return true;
    case WM_DESTROY:
        // No report may arrive for a window that is going.
        DisconnectGps();
        return CBaseView::OnWndMsg(message, wParam, lParam, result);
    default:
        return CBaseView::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CMainMenuView::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMainFrame* frame = GetFrame();
    // The low word of wParam is the control's id. True marks the command as handled, even when
    // there is no frame to switch views.
    switch (LOWORD(wParam)) {
    case kTargetId:
        OnNewDestination();
        return true;
    case kRouteId:
        if (frame != nullptr)
            frame->ShowRouteView(true);
        return true;
    case kConfigId:
        if (frame != nullptr)
            frame->ShowPreferencesView(true);
        return true;
    case kNearbyId:
        if (frame != nullptr)
            frame->ShowPOINearestView(true);
        return true;
    case kMuteId:
        OnMute();
        return true;
    case kStopNaviId:
        StopNavigation();
        return true;
    case kExitId:
        OnExit();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}
