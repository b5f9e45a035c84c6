// The map view's demonstration autostart (after five minutes without input), the dialogs
// of the first start and the choice of a map when none is open.
#include "ui/views/CMapView.h"

#include "navlib/RouteManagerImpl.h"
#include "platform/mfc/CWinApp.h"
#include "ui/controls/CUnitFormatter.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/LanguageFormat.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/IDemoTimer.h"
#include "ui/views/IDevicePanelServices.h"
#include "ui/views/IRouteCalculationDialogs.h"

#include <list>

namespace {

constexpr UINT kNoMapText = 811;
constexpr UINT kOpenFailedText = 105;
constexpr UINT kChooseMapText = 322;
constexpr UINT kYesNo = 4;
constexpr INT_PTR kYes = 6;

// Without a dialog service nothing is shown and the answer is IDCANCEL, so a yes/no question
// counts as not answered with yes.
INT_PTR ShowMessage(CWnd* parent, UINT textId, UINT type = 0) {
    IShellDialogs* dialogs = IShellDialogs::Get();
    return dialogs != nullptr ? dialogs->MessageBox(parent, textId, type) : IDCANCEL;
}

// Only a backslash separates: "\Maps\Demo.map" gives "Demo.map", and a path without one comes back
// whole.
std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

// --- Demo timer ---

void CMapView::StartDemoTimer() {
    // A second start while the timer runs is ignored, and no demonstration is armed during
    // navigation.
    if (m_demoTimerRunning != 0 || IsNavigating())
        return;
    IDemoTimer* timer = IDemoTimer::Get();
    const bool started = timer != nullptr
                             ? timer->Start(kDemoTimeout, [this] { return OnDemoTimer(); })
                             : m_demoTimer.Start(this, kDemoTimeout, &CMapView::OnDemoTimer);
    // Set only after a successful start, so a failed one can be tried again by the next call.
    if (started)
        m_demoTimerRunning = 1;
}

void CMapView::StopDemoTimer() {
    if (m_demoTimerRunning == 0)
        return;
    // The timer is picked anew here, not remembered from the start; stopping the right one relies
    // on IDemoTimer::Get() answering as it did then.
    if (IDemoTimer* timer = IDemoTimer::Get())
        timer->Stop();
    else
        m_demoTimer.Stop();
    m_demoTimerRunning = 0;
}

void CMapView::RestartDemoTimer() {
    // Only prolongs a running timer by another full five minutes; it never arms one that was
    // stopped or has run out.
    if (m_demoTimerRunning == 0)
        return;
    if (IDemoTimer* timer = IDemoTimer::Get()) {
        timer->Stop();
        timer->Start(kDemoTimeout, [this] { return OnDemoTimer(); });
    } else {
        m_demoTimer.Stop();
        m_demoTimer.Start(this, kDemoTimeout, &CMapView::OnDemoTimer);
    }
}

// Clears the flag first, so that StartDemoTimer can arm the timer again, and leaves the work to
// OnStartDemo through the window's message queue.
DWORD CMapView::OnDemoTimer() {
    m_demoTimerRunning = 0;
    PostMessage(kStartDemo);
    return 0;
}

void CMapView::OnStartDemo() {
    if (IShellDialogs* dialogs = IShellDialogs::Get())
        dialogs->CancelAllDialogs();
    if (CStrVanDoc* document = GetDocument())
        document->StartDemo();
}

// --- Start-up dialogs ---

void CMapView::OnStartupDialogs() {
    // The map view's first set-up is done: a close that arrived meanwhile is carried out.
    CMainFrame* frame = GetFrame();
    if (frame != nullptr) {
        frame->SetStartupComplete();
        // The postponed close is posted afresh, and neither the assistant nor the map choice
        // appears before it.
        if (frame->IsClosePending()) {
            frame->PostMessage(WM_CLOSE);
            return;
        }
    }
    CStrVanDoc* document = GetDocument();
    if (document != nullptr && document->strVan.firstRun) {
        // Cleared and written out before the assistant runs, so an assistant that is broken off
        // does not come up again at the next start.
        document->strVan.firstRun = false;
        document->strVan.Save();
        document->strVan.Flush();
        if (IDevicePanelServices* services = IDevicePanelServices::Get())
            services->RunFirstRunAssistant(document->GetNavLibCore(),
                                           document->GetLanguageModule());
    }
    // Asked again because the close may have come while the assistant was open.
    if (frame != nullptr && frame->IsClosing())
        return;
    if (!GetNavLibCore().IsEmpty() && GetNavLibCore()->isMapOpen())
        return;
    ChooseStartMap();
    if (frame == nullptr || !frame->IsClosing())
        SetScrollMode(0);
}

void CMapView::ChooseStartMap() {
    NavLibCorePtr core = GetNavLibCore();
    std::list<std::wstring> maps;
    if (!core.IsEmpty()) {
        CWaitCursor wait;
        core->getMapNames(maps);
    }
    // A lone Demo.map counts as no map at all; the comparison is case-sensitive. Demo.map beside
    // another map makes two and leads to the question below.
    if (maps.empty() || (maps.size() == 1 && FileNameOf(maps.front()) == L"Demo.map")) {
        ShowMessage(this, kNoMapText);
        return;
    }
    CStrVanDoc* document = GetDocument();
    // Yes leads to the preferences view and opens nothing here. Any other answer, like a single
    // map, goes on to open the first of the list.
    if (maps.size() > 1 && ShowMessage(this, kChooseMapText, kYesNo) == kYes) {
        if (document != nullptr)
            document->mapDisplayRequest = 3;
        if (CMainFrame* frame = GetFrame())
            frame->ShowPreferencesView(false);
        return;
    }
    bool opened = false;
    if (document != nullptr) {
        CWaitCursor wait;
        opened = document->OpenMap(maps.front());
    }
    if (!opened)
        ShowMessage(this, kOpenFailedText);
    // The core's own state decides, not OpenMap's result: Refresh runs only with a map open.
    if (core.IsEmpty() || !core->isMapOpen())
        ShowMessage(this, kNoMapText);
    else
        Refresh();
}
