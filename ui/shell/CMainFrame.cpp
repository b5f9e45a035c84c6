#include "ui/shell/CMainFrame.h"

#include "platform/kernel/Kernel.h"
#include "platform/mfc/CWinApp.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/IDocumentDialogs.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

// The dialog hint that makes every open dialog close itself.
constexpr int kCloseDialogsHint = 8;

IShellView* ShellInterface(CView* view) {
    return dynamic_cast<IShellView*>(view);
}

} // namespace

void CMainFrame::SwitchView(CRuntimeClass* viewClass, bool record, bool historyMode) {
    if (viewClass == nullptr)
        return;
    CView* old = GetActiveView();
    // The template's first view is the map view.
    if (cache_.empty() && document_ != nullptr && old != nullptr) {
        if (CRuntimeClass* mapClass = ShellViewClasses::Get(ShellView::Map))
            cache_[mapClass] = old;
    }
    if (old != nullptr && old->IsKindOf(viewClass)) {
        old->ShowWindow(SW_SHOW);
        return;
    }
    if (old != nullptr) {
        SetWindowLongW(old->m_hWnd, GWL_ID, 0);
        old->ShowWindow(SW_HIDE);
        if (IShellView* shell = ShellInterface(old))
            shell->Activate(false);
    }
    CView* view = nullptr;
    if (auto cached = cache_.find(viewClass); cached != cache_.end()) {
        view = cached->second;
        SetWindowLongW(view->m_hWnd, GWL_ID, AFX_IDW_PANE_FIRST);
    } else {
        CCreateContext context{viewClass, document_};
        view = dynamic_cast<CView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
        if (view == nullptr)
            return;
        view->OnInitialUpdate();
        if (!view->IsKindOf(ShellViewClasses::Get(ShellView::Preferences))) {
            view->Invalidate();
            view->UpdateWindow();
        }
        cache_[viewClass] = view;
    }
    if (record && old != nullptr) {
        auto match = history_.end();
        if (historyMode)
            match = std::find(history_.begin(), history_.end(), viewClass);
        if (match != history_.end())
            history_.erase(match, history_.end());
        else
            history_.push_back(old->GetRuntimeClass());
    }
    if (IShellView* shell = ShellInterface(view)) {
        shell->AttachStatusControls();
        shell->Activate(true);
    }
    view->ShowWindow(SW_SHOW);
    SetActiveView(view, true);
    if (!view->IsKindOf(ShellViewClasses::Get(ShellView::Preferences))) {
        view->Invalidate();
        view->UpdateWindow();
    }
}

bool CMainFrame::GoBack() {
    if (history_.empty())
        return false;
    CRuntimeClass* back = history_.back();
    history_.pop_back();
    SwitchView(back, false, true);
    return true;
}

void CMainFrame::ShowView(ShellView view, bool historyMode) {
    SwitchView(ShellViewClasses::Get(view), true, historyMode);
}

void CMainFrame::ShowMainMenuView(bool historyMode) {
    if (document_ != nullptr)
        ShowView(ShellView::MainMenu, historyMode);
}
void CMainFrame::ShowTargetView(bool historyMode) {
    if (document_ != nullptr)
        ShowView(ShellView::Target, historyMode);
}
void CMainFrame::ShowRouteManagerView(bool historyMode) {
    ShowView(ShellView::RouteManager, historyMode);
}
void CMainFrame::ShowRouteView(bool historyMode) {
    ShowView(ShellView::Route, historyMode);
}
void CMainFrame::ShowNewDestView(bool historyMode) {
    ShowView(ShellView::NewDest, historyMode);
}
void CMainFrame::ShowAdressView(bool historyMode) {
    ShowView(ShellView::Adress, historyMode);
}
void CMainFrame::ShowRouteOptionsView(bool historyMode) {
    ShowView(ShellView::RouteOptions, historyMode);
}
void CMainFrame::ShowPOIMainView(bool historyMode) {
    ShowView(ShellView::POIMain, historyMode);
}
void CMainFrame::ShowPOINationalView(bool historyMode) {
    ShowView(ShellView::POINational, historyMode);
}
void CMainFrame::ShowPOINearestView(bool historyMode) {
    ShowView(ShellView::POINearest, historyMode);
}
void CMainFrame::ShowPOIOtherView(bool historyMode) {
    ShowView(ShellView::POIOther, historyMode);
}
void CMainFrame::ShowPreferencesView(bool historyMode) {
    ShowView(ShellView::Preferences, historyMode);
}

void CMainFrame::ShowMapView(bool historyMode, bool clearHistory) {
    if (clearHistory)
        history_.clear();
    SwitchView(ShellViewClasses::Get(ShellView::Map), !clearHistory, historyMode);
}

CView* CMainFrame::GetMapView() {
    CRuntimeClass* mapClass = ShellViewClasses::Get(ShellView::Map);
    if (mapClass == nullptr)
        return nullptr;
    if (auto cached = cache_.find(mapClass); cached != cache_.end())
        return cached->second;
    CView* active = GetActiveView();
    if (active != nullptr && active->IsKindOf(mapClass)) {
        cache_[mapClass] = active;
        return active;
    }
    return nullptr;
}

HWND CMainFrame::GetMainMenuViewWindow() const {
    auto cached = cache_.find(ShellViewClasses::Get(ShellView::MainMenu));
    return cached != cache_.end() ? cached->second->m_hWnd : nullptr;
}

bool CMainFrame::BringToFront() {
    SetForegroundWindow(m_hWnd);
    CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_pMainWnd == nullptr)
        return false;
    SetForegroundWindow(app->m_pMainWnd->m_hWnd);
    // The whole screen (the device's fixed 320 x 240 on its landscape screen).
    const SIZE screen = platform::GetScreenSize();
    app->m_pMainWnd->MoveWindow(0, 0, screen.cx, screen.cy, true);
    return true;
}

int CMainFrame::ConnectCommandLine(std::function<void(int)> handler) {
    const int id = nextHandler_++;
    commandLineHandlers_[id] = std::move(handler);
    return id;
}

void CMainFrame::DisconnectCommandLine(int id) {
    commandLineHandlers_.erase(id);
}

bool CMainFrame::IsActive(ShellView view) const {
    CView* active = GetActiveView();
    CRuntimeClass* viewClass = ShellViewClasses::Get(view);
    return active != nullptr && viewClass != nullptr && active->IsKindOf(viewClass);
}

bool CMainFrame::OnCopyData(const COPYDATASTRUCT* data) {
    std::wstring text;
    // An empty, odd, oversized or missing block is acknowledged and ignored.
    if (!platform::CopyDataText(data, text) || text.empty())
        return true;
    SetForegroundWindow(m_hWnd);
    if (document_ == nullptr || !document_->HandleCommandLine(text))
        return true;
    document_->StopNavigation();
    // A copy: a dialog disconnects itself while it closes.
    const auto handlers = commandLineHandlers_;
    for (const auto& [id, handler] : handlers)
        handler(0);
    const ShellView target =
        document_->SelectedTargetHasPOI() ? ShellView::POIOther : ShellView::Adress;
    if (IsActive(target)) {
        if (IShellView* shell = ShellInterface(GetActiveView()))
            shell->Activate(true);
    } else {
        SwitchView(ShellViewClasses::Get(target), false, false);
    }
    history_.clear();
    if (CRuntimeClass* menu = ShellViewClasses::Get(ShellView::MainMenu))
        history_.push_back(menu);
    return true;
}

bool CMainFrame::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CREATE:
        StartDeviceEventThread();
        PostMessage(WM_FRAME_BRINGTOFRONT);
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == nullptr)
            app->m_pMainWnd = this;
        *result = 0;
        return true;
    case WM_FRAME_BRINGTOFRONT:
        BringToFront();
        *result = 0;
        return true;
    case WM_FRAME_CLEARCACHES:
        if (document_ != nullptr)
            document_->ClearCaches();
        *result = 0;
        return true;
    case WM_FRAME_CLOSE:
        OnClose();
        *result = 0;
        return true;
    case WM_ACTIVATE:
        CFrameWnd::OnWndMsg(message, wParam, lParam, result);
        // A tap into the program (WA_CLICKACTIVE) activates it as much as a key does.
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
            RegisterHardwareKeys();
        else
            UnregisterHardwareKeys();
        *result = 0;
        return true;
    case WM_HOTKEY:
        *result = OnHotKey(wParam, lParam);
        return true;
    case WM_FRAME_DEVICEEVENT:
        *result = OnDeviceEvent();
        return true;
    case WM_COPYDATA:
        *result = OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
        return true;
    case WM_FRAME_HOME:
        OutputDebugStringW(L"Command line: -home\n");
        *result = FALSE;
        if (IsActive(ShellView::MainMenu)) {
            GetActiveView()->PostMessage(WM_COMMAND, kMainMenuNearbyCommand, 0);
            *result = TRUE;
        }
        return true;
    case WM_SETTINGCHANGE:
        *result = 0;
        if (wParam == SETTINGCHANGE_RESET) {
            OutputDebugStringW(L"Application resized !! Reload Layout.\n");
            BringToFront();
            if (document_ != nullptr)
                document_->ReloadLayout();
        }
        return true;
    default:
        return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void CMainFrame::EndModalWait() {
    if (--modalWaits_ == 0 && closePending_ && startupComplete_)
        PostMessage(WM_CLOSE);
}

void CMainFrame::OnClose() {
    // No window goes while a modal loop runs: the open dialogs are closed, and the close is
    // carried out when the outermost loop has returned (EndModalWait) or, before that, once
    // the start-up has completed.
    if (modalWaits_ > 0) {
        closePending_ = true;
        if (IDocumentDialogs* dialogs = IDocumentDialogs::Get())
            dialogs->UpdateAllDialogs(kCloseDialogsHint);
        return;
    }
    if (!startupComplete_) {
        closePending_ = true;
        return;
    }
    closing_ = true;
    StopDeviceEventThread();
    CFrameWnd::OnClose();
}
