/*
 * Gives the screens of the main frame their shared behaviour: one set of title-bar controls passed
 * from view to view, keyboard focus movement between named buttons, skin and layout loading, and
 * the way from a destination to running guidance. OnInitialUpdate builds a view up in a fixed
 * order, and Activate then saves or restores what the view keeps about the shared controls.
 * Navigation runs from ConfirmNavigationStop through NavigateToTarget, which fills the route
 * manager and applies the routing options, to CalculateRoute, which shows progress, reports
 * failures and switches to the map. Most steps tolerate a missing frame, document or core by doing
 * nothing.
 */
#include "ui/views/CBaseView.h"

#include "framework/config/CProfileManager.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/MapControlImpl.h"
#include "navlib/RouteManagerImpl.h"
#include "navlib/RoutingImpl.h"
#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "platform/kernel/Kernel.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/MessageBox.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/IDocumentTargets.h"
#include "ui/shell/LanguageFormat.h"
#include "ui/views/CAdressView.h"
#include "ui/views/CMainMenuView.h"
#include "ui/views/CMapView.h"
#include "ui/views/CNewDestView.h"
#include "ui/views/CPOIMainView.h"
#include "ui/views/CPOINationalView.h"
#include "ui/views/CPOINearestView.h"
#include "ui/views/CPOIOtherView.h"
#include "ui/views/CPreferencesView.h"
#include "ui/views/CRouteManagerView.h"
#include "ui/views/CRouteOptionsView.h"
#include "ui/views/CRouteView.h"
#include "ui/views/CTargetView.h"
#include "ui/views/IRouteCalculationDialogs.h"

IMPLEMENT_DYNAMIC(CBaseView, CView)

namespace {

// One style serves all views. It stays null until SetSkinStyle is called, and nothing here deletes
// it.
CSkinStyle* skinStyle = nullptr;

// A control object can exist before its window and after it, so the stored handle and the window
// behind it are both checked.
bool Exists(const CWnd& control) {
    return control.m_hWnd != nullptr && IsWindow(control.m_hWnd);
}

// The title-bar controls in the order of the saved links: gps, tmc, mainmenu, battery, back.
std::vector<CLinkedButton*> LinkOrder(CBaseView::StatusControls& status) {
    // Saving and restoring pair these controls with savedLinks_ by position, so a control added
    // here needs a slot there too.
    return {&status.gps, &status.tmc, &status.mainmenu, &status.battery, &status.back};
}

} // namespace

CBaseView::StatusControls& CBaseView::Status() {
    // Created on the first call and kept until the program ends, so every view works on the same
    // five controls.
    static StatusControls controls;
    return controls;
}

void CBaseView::SetSkinStyle(CSkinStyle* style) {
    skinStyle = style;
}

CSkinStyle* CBaseView::GetSkinStyle() {
    return skinStyle;
}

CBaseView::CBaseView() = default;

CBaseView::~CBaseView() {
    OutputDebugStringW(L"Destructor BaseView\n");
    Status().gps.Disconnect();
    Status().tmc.Disconnect();
    // The frame outlives its views: they are its child windows.
    if (commandLineFrame_ != nullptr)
        commandLineFrame_->DisconnectCommandLine(commandLineConnection_);
}

CMainFrame* CBaseView::GetFrame() {
    CWinApp* app = AfxGetApp();
    // The cast gives null while there is no main window or when it is of another type, so callers
    // have to check the result.
    return app != nullptr ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

CStrVanDoc* CBaseView::GetDocument() const {
    return dynamic_cast<CStrVanDoc*>(m_pDocument);
}

void CBaseView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, 0);
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    // Connects once even if the initial update runs again. The callback captures this view, so the
    // destructor has to end the connection.
    if (frame != nullptr && commandLineFrame_ == nullptr) {
        commandLineFrame_ = frame;
        commandLineConnection_ = frame->ConnectCommandLine([this](int) { OnExternalTarget(); });
    }
    if (CStrVanDoc* document = GetDocument())
        core_ = document->GetNavLibCore();
    // The control windows have to exist before ApplySkin and OnSkinChanged below, because both
    // skip a control without a window.
    CreateStatusControls();
    if (IShellServices* shell = IShellServices::Get()) {
        if (HINSTANCE language = shell->GetLanguageModule())
            OnLanguageChanged(language);
    }
    // The view's own buttons come after the status controls, so on a name clash the status control
    // keeps the name and the view's button is refused.
    for (CSkinButton* button : pending_)
        RegisterButton(button);
    ApplySkin();
    OnSkinChanged();
}

void CBaseView::CreateStatusControls() {
    StatusControls& status = Status();
    // The gps window stands for the whole set because it is created last. The first view creates
    // the controls as its own children and later views take them over. If the windows were
    // destroyed along with their parent, the set is created anew.
    if (!Exists(status.gps)) {
        const RECT provisional{0, 0, 40, 20};
        const DWORD style = WS_CHILD | WS_VISIBLE;
        status.back.Create(L"", style, provisional, this, kBackId);
        status.mainmenu.Create(L"", style, provisional, this, kMainMenuId);
        status.battery.Create(L"", style, provisional, this, kBatteryId);
        status.tmc.Create(L"", style, provisional, this, kTmcId);
        status.gps.Create(L"", style, provisional, this, kGpsId);
        status.gps.Connect();
        status.tmc.Connect();
    } else {
        AttachStatusControls();
    }
    // The name registry belongs to the single view, so the shared controls are entered again in
    // each one; otherwise its focus links could not lead to them.
    for (CSkinButton* control : std::initializer_list<CSkinButton*>{
             &status.back, &status.mainmenu, &status.gps, &status.tmc, &status.battery})
        RegisterButton(control);
}

void CBaseView::AttachStatusControls() {
    StatusControls& status = Status();
    // A window has one parent at a time, so this takes the controls away from the view that held
    // them before.
    for (CWnd* control : std::initializer_list<CWnd*>{&status.back, &status.mainmenu, &status.tmc,
                                                      &status.battery, &status.gps})
        if (Exists(*control))
            SetParent(control->m_hWnd, m_hWnd);
}

void CBaseView::SaveStatusControlLinks() {
    // The links live in the shared controls and the next view overwrites them, so each view keeps
    // its own copy while it is inactive.
    const std::vector<CLinkedButton*> controls = LinkOrder(Status());
    for (std::size_t i = 0; i < controls.size(); ++i)
        savedLinks_[i] = controls[i]->GetNeighbours();
}

void CBaseView::RestoreStatusControlLinks() {
    const std::vector<CLinkedButton*> controls = LinkOrder(Status());
    // An empty entry means that nothing was saved for this control, for instance before the view's
    // first deactivation. The links it has now are then left alone.
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!savedLinks_[i].empty())
            controls[i]->SetNeighbours(savedLinks_[i]);
}

// The view being left must be deactivated before the next one is activated. In the opposite order
// it would save the links that the new view has just restored into the shared controls.
void CBaseView::Activate(bool active) {
    active_ = active;
    StatusControls& status = Status();
    if (active) {
        OnActivating();
        RestoreStatusControlLinks();
        RestoreFocus();
        // Brings the shared controls in front of the view's other child windows. The zero position
        // and size are ignored because of the two flags.
        for (CWnd* control : std::initializer_list<CWnd*>{&status.gps, &status.tmc, &status.back,
                                                          &status.mainmenu, &status.battery})
            if (Exists(*control))
                SetWindowPos(control->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        OnDeactivating();
        SaveStatusControlLinks();
        SaveFocus();
    }
}

void CBaseView::SaveFocus() {
    HWND focus = ::GetFocus();
    // Only a direct child of this view is remembered. With the focus anywhere else the saved
    // handle becomes null, and RestoreFocus later leaves the focus where it is.
    savedFocus_ = focus != nullptr && ::GetParent(focus) == m_hWnd ? focus : nullptr;
}

void CBaseView::RestoreFocus() {
    // The remembered window may have been destroyed while the view was inactive.
    if (savedFocus_ != nullptr && IsWindow(savedFocus_))
        ::SetFocus(savedFocus_);
}

void CBaseView::RegisterButton(CSkinButton* button) {
    if (button == nullptr)
        return;
    const std::wstring& name = button->GetName();
    // Names are the keys by which neighbour links find a button, so they must be unique within a
    // view. The first button keeps the name; a second one is reported on screen and not entered.
    if (buttons_.count(name) != 0) {
        const std::wstring text = L"Duplicate Button \"" + name + L"\"";
        MessageBoxW(m_hWnd, text.c_str(), L"Error", MB_ICONHAND);
        return;
    }
    buttons_[name] = button;
}

void CBaseView::UnregisterButton(CSkinButton* button) {
    if (button == nullptr)
        return;
    if (buttons_.erase(button->GetName()) == 0) {
        const std::wstring text =
            L"Cant unregister Button \"" + button->GetName() + L"\" - not found!";
        OutputDebugStringW(text.c_str());
    }
}

// Follows the links in one direction until it meets a button that can take the focus. If B is
// right of A but disabled, and C is right of B, the result for A is C. Links can form a ring of
// hidden buttons, so the walk gives up after depth 10, that is after eleven look-ups. A null
// button is accepted and gives null.
CLinkedButton* CBaseView::FindNeighbourButton(CLinkedButton* button, int direction, int depth) {
    if (button == nullptr || depth > 10)
        return nullptr;
    const std::wstring name = button->GetNeighbour(direction);
    if (name.empty())
        return nullptr;
    auto found = buttons_.find(name);
    if (found == buttons_.end())
        return nullptr;
    // The registry also accepts plain skin buttons, which have no neighbours; such a button ends
    // the walk.
    auto* next = dynamic_cast<CLinkedButton*>(found->second);
    if (next == nullptr)
        return nullptr;
    if (Exists(*next) && next->IsWindowVisible() && next->IsWindowEnabled())
        return next;
    return FindNeighbourButton(next, direction, depth + 1);
}

// Besides answering, this can move the focus. Callers get null even when the focus has just been
// put on gps, so the key press that caused it only places the focus and the next one moves on from
// there or presses the button.
CLinkedButton* CBaseView::GetFocusedButton() {
    HWND focus = ::GetFocus();
    if (focus == nullptr)
        return nullptr;
    auto* button = dynamic_cast<CLinkedButton*>(CWnd::FromHandlePermanent(focus));
    const bool usable = button != nullptr && button->IsWindowVisible() && button->IsWindowEnabled();
    if (usable)
        return button;
    // From the view itself or a button that cannot take it, the focus starts at gps.
    if (focus == m_hWnd || button != nullptr) {
        if (Exists(Status().gps))
            Status().gps.SetFocus();
    }
    return nullptr;
}

void CBaseView::MoveFocus(int direction) {
    if (CLinkedButton* next = FindNeighbourButton(GetFocusedButton(), direction, 0))
        next->SetFocus();
}

void CBaseView::OnHotKeyUp() {
    MoveFocus(CLinkedButton::kAbove);
}
void CBaseView::OnHotKeyDown() {
    MoveFocus(CLinkedButton::kBelow);
}
void CBaseView::OnHotKeyRight() {
    MoveFocus(CLinkedButton::kRight);
}
void CBaseView::OnHotKeyLeft() {
    MoveFocus(CLinkedButton::kLeft);
}

void CBaseView::OnHotKeyReturn() {
    if (CLinkedButton* button = GetFocusedButton()) {
        // Posted rather than sent, so the click runs after this key handler has returned. It takes
        // the same path as a tap at the button's upper left corner.
        button->PostMessage(WM_LBUTTONDOWN, 0, 0);
        button->PostMessage(WM_LBUTTONUP, 0, 0);
    }
}

void CBaseView::OnHotKeyBack() {
    GoBack();
}

void CBaseView::OnHotKeySettings() {
    if (CMainFrame* frame = GetFrame())
        frame->ShowPreferencesView(false);
}

void CBaseView::OnHotKeyDestination() {
    // A driver who keeps the running guidance stays on this screen, with the document's planning
    // state untouched.
    if (!ConfirmNavigationStop())
        return;
    if (CStrVanDoc* document = GetDocument()) {
        document->routePlanning = 0;
        document->destinationPurpose = 0;
    }
    if (CMainFrame* frame = GetFrame())
        frame->ShowTargetView(false);
}

void CBaseView::OnHotKeyLouder() {
    if (CStrVanDoc* document = GetDocument())
        document->VolumeUp();
}

void CBaseView::OnHotKeyQuieter() {
    if (CStrVanDoc* document = GetDocument())
        document->VolumeDown();
}

void CBaseView::ReturnToMap() {
    if (CMainFrame* frame = GetFrame()) {
        if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
            map->SetScrollMode(0);
        frame->ShowMapView(false, true);
    }
}

void CBaseView::ReturnToMapReset() {
    if (CStrVanDoc* document = GetDocument()) {
        // Cleared before the map is shown, so that the map view does not come up with a request
        // left over from an earlier screen.
        document->destinationPurpose = 0;
        document->mapDisplayRequest = 0;
    }
    ReturnToMap();
}

void CBaseView::GoBack() {
    if (CMainFrame* frame = GetFrame())
        frame->GoBack();
}

void CBaseView::ToggleFrameMode() {
    if (CMainFrame* frame = GetFrame())
        frame->ToggleMode();
}

void CBaseView::EnableControls(bool enable) {
    StatusControls& status = Status();
    for (CWnd* control : std::initializer_list<CWnd*>{&status.back, &status.mainmenu, &status.gps,
                                                      &status.tmc, &status.battery})
        if (Exists(*control))
            control->EnableWindow(enable);
    for (CSkinButton* button : pending_)
        if (Exists(*button))
            button->EnableWindow(enable);
    // The loops above enable every button regardless of its meaning. Refresh therefore runs last
    // and gives the view the chance to disable those that do not fit its state.
    if (enable)
        Refresh();
}

void CBaseView::OnSkinChanged() {
    StatusControls& status = Status();
    for (CSkinButton* control : std::initializer_list<CSkinButton*>{
             &status.back, &status.mainmenu, &status.gps, &status.tmc, &status.battery})
        if (Exists(*control))
            control->ApplySkinStyle();
    title_.ApplySkinStyle();
    for (CSkinButton* button : pending_)
        if (Exists(*button))
            button->ApplySkinStyle();
}

// Status controls and title read the common layout first. The controls then read the view's own
// file, so what that file sets is applied last. The view's own buttons know only its own file, and
// a view without a layout file gets no background here.
void CBaseView::ApplySkin() {
    const std::wstring common = GetLayoutFolder() + kCommonLayoutFile;
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(common, true);
    StatusControls& status = Status();
    const std::initializer_list<CSkinButton*> controls{&status.mainmenu, &status.gps, &status.tmc,
                                                       &status.back, &status.battery};
    for (CSkinButton* control : controls)
        if (Exists(*control))
            control->ReadLayout(common);
    title_.ReadLayout(common);
    if (!layoutFile_.empty()) {
        const std::wstring own = GetLayoutFolder() + layoutFile_;
        profiles->OpenFile(own, true);
        for (CSkinButton* control : controls)
            if (Exists(*control))
                control->ReadLayout(own);
        for (CSkinButton* button : pending_)
            if (Exists(*button))
                button->ReadLayout(own);
        LoadBackground();
        profiles->CloseFile(own);
    }
    profiles->CloseFile(common);
}

void CBaseView::LoadBackground() {
    const std::wstring own = GetLayoutFolder() + layoutFile_;
    auto profiles = CProfileManager::GetInstance();
    // Opened here as well, although ApplySkin already holds the file open, so that the method also
    // works when called alone. Each open has its matching close.
    profiles->OpenFile(own, true);
    const std::wstring name = profiles->ReadString(own, L"size", L"Bitmap", L"");
    profiles->CloseFile(own);
    SkinBitmapPtr bitmap;
    // A bitmap named in the layout wins; otherwise the skin's general background for the screen
    // orientation is used. Without a skin style the pointer stays null and OnDraw fills a plain
    // surface instead.
    if (skinStyle != nullptr) {
        if (!name.empty())
            bitmap = skinStyle->GetBitmap(name);
        else if (CLayoutResolution::Instance().IsLandscape())
            bitmap = skinStyle->GetOtherLandscapeBackground();
        else
            bitmap = skinStyle->GetOtherBackground();
    }
    SetBackground(bitmap);
}

void CBaseView::SetBackground(const SkinBitmapPtr& background) {
    background_ = background;
    // Before the window exists the bitmap is only stored, and the first paint picks it up.
    if (m_hWnd != nullptr)
        Invalidate(true);
}

void CBaseView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // Hints 1 to 4 are handled completely here; only other values reach the base class.
    switch (hint) {
    case 1:
        OnSkinChanged();
        break;
    case 2:
        ApplySkin();
        break;
    case 3:
        OnMapClosing();
        break;
    case 4:
        OnMapOpened();
        break;
    default:
        CView::OnUpdate(sender, hint, hintObject);
        break;
    }
}

void CBaseView::OnActivateView(bool activate, CView* activated, CView* deactivated) {
    if (activate) {
        if (CMainFrame* frame = GetFrame())
            frame->BringToFront();
    }
    CView::OnActivateView(activate, activated, deactivated);
}

bool CBaseView::OnEraseBkgnd(HDC target) {
    // Returning false leaves the surface to OnDraw, which fills it under the same condition of a
    // missing background.
    if (background_ == nullptr || background_->bitmap == nullptr)
        return false;
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The picture is composed in memory and copied to the screen in one step, so the driver sees
    // no half-drawn background.
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH fill = CreateSolidBrush(GetBkColor(target));
    FillRect(memory, &client, fill);
    DeleteObject(fill);
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ oldSource = SelectObject(source, background_->bitmap);
    // The bitmap is stretched to the whole client area without keeping its proportions: 320 by 240
    // pixels on a view of 640 by 240 come out twice as wide.
    StretchBlt(memory, 0, 0, width, height, source, 0, 0, background_->width, background_->height,
               SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old objects
    // are selected back before anything is released. The skin's own bitmap is only deselected,
    // because it belongs to the skin.
    SelectObject(source, oldSource);
    DeleteDC(source);
    BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return true;
}

bool CBaseView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    // The result 1 tells Windows that the background is done, 0 that it still needs erasing.
    // Returning true means only that the message was handled.
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
        return true;
    case WM_SIZE:
        CView::OnWndMsg(message, wParam, lParam, result);
        // The background is stretched to the client size, so a new size makes the whole picture
        // outdated and not just the uncovered strip.
        if (background_ != nullptr)
            Invalidate(true);
        *result = 0;
        return true;
    default:
        return CView::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CBaseView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kBackId:
        GoBack();
        return true;
    // This button leads to the map with the pending requests cleared, not to the main menu screen.
    case kMainMenuId:
        ReturnToMapReset();
        return true;
    default:
        return CView::OnCommand(wParam, lParam);
    }
}

void CBaseView::OnDraw(CDC* dc) {
    // Without a skin background the view is a plain light surface.
    if (background_ == nullptr) {
        RECT rect{};
        GetClientRect(&rect);
        dc->FillSolidRect(rect, RGB(0xF2, 0xEF, 0xE6));
    }
    // Drawn last, since the fill above would cover it.
    title_.Draw(dc->GetSafeHdc());
}

// Ties each shell view number to the class that implements it, so the shell can name a screen
// without including its header. A new screen needs an entry here, and its class needs runtime
// class information.
void CBaseView::RegisterViewClasses() {
    ShellViewClasses::Register(ShellView::Map, RUNTIME_CLASS(CMapView));
    ShellViewClasses::Register(ShellView::MainMenu, RUNTIME_CLASS(CMainMenuView));
    ShellViewClasses::Register(ShellView::Target, RUNTIME_CLASS(CTargetView));
    ShellViewClasses::Register(ShellView::RouteManager, RUNTIME_CLASS(CRouteManagerView));
    ShellViewClasses::Register(ShellView::Route, RUNTIME_CLASS(CRouteView));
    ShellViewClasses::Register(ShellView::NewDest, RUNTIME_CLASS(CNewDestView));
    ShellViewClasses::Register(ShellView::Adress, RUNTIME_CLASS(CAdressView));
    ShellViewClasses::Register(ShellView::RouteOptions, RUNTIME_CLASS(CRouteOptionsView));
    ShellViewClasses::Register(ShellView::POIMain, RUNTIME_CLASS(CPOIMainView));
    ShellViewClasses::Register(ShellView::POINational, RUNTIME_CLASS(CPOINationalView));
    ShellViewClasses::Register(ShellView::POINearest, RUNTIME_CLASS(CPOINearestView));
    ShellViewClasses::Register(ShellView::POIOther, RUNTIME_CLASS(CPOIOtherView));
    ShellViewClasses::Register(ShellView::Preferences, RUNTIME_CLASS(CPreferencesView));
}

// --- Route calculation ---

bool CBaseView::ConfirmNavigationStop() {
    vexo::IntfPtr<RoutingImpl> routing;
    if (!core_.IsEmpty())
        core_->getRouting(routing, false);
    // Without routing or running guidance there is nothing to stop, so the driver is not asked.
    if (routing.IsEmpty() || !routing->isNavigating())
        return true;
    IShellDialogs* dialogs = IShellDialogs::Get();
    // Only a Yes stops the guidance: No, Back and every cancel from outside keep it.
    if (dialogs == nullptr || dialogs->MessageBox(this, kDestinationQuestion, 4) != IDYES)
        return false;
    CWaitCursor wait;
    routing->stopNavigation();
    return true;
}

UINT CBaseView::RouteFailureText(int result, bool withTarget) {
    // The texts with a target are 268 to 272, those without are 273 to 277. Result 5 gives 268
    // with a target and 273 without. The unknown failure text has no such pair and is returned
    // unshifted.
    UINT text = 0;
    switch (result) {
    case 2:
    case 3:
        text = 272;
        break;
    case 5:
        text = 268;
        break;
    case 13:
    case 14:
        text = 271;
        break;
    case 16:
    case 19:
        text = 270;
        break;
    case 17:
    case 18:
    case 20:
    case 21:
        text = 269;
        break;
    default:
        return kUnknownFailureText;
    }
    // The texts without a target follow the five with one.
    return withTarget ? text : text + 5;
}

int CBaseView::AdviceModeFor(int preferenceIndex, bool metres) {
    // Each group has an even mode for metres and the odd one after it for other units. Index 6
    // gives 4 with metres and 5 without, index 5 gives 2 or 3, and any other index 0 or 1.
    const int base = preferenceIndex == 5 ? 2 : preferenceIndex == 6 ? 4 : 0;
    return metres ? base : base + 1;
}

void CBaseView::ShowRouteFailure(int result, IRouteTarget* failedTarget) {
    IRouteCalculationDialogs* dialogs = IRouteCalculationDialogs::Get();
    IShellDialogs* shell = IShellDialogs::Get();
    const UINT textId = RouteFailureText(result, failedTarget != nullptr);
    if (failedTarget == nullptr || textId == kUnknownFailureText || dialogs == nullptr) {
        if (shell != nullptr)
            shell->MessageBox(this, textId, 0);
        return;
    }
    IShellServices* services = IShellServices::Get();
    HINSTANCE language = services != nullptr ? services->GetLanguageModule() : nullptr;
    // The buffer holds 128 characters and the terminator, so a longer text is cut. An id that is
    // not found gives an empty string.
    const auto load = [language](UINT id) {
        wchar_t text[129] = {};
        LoadStringW(language, id, text, 129);
        return std::wstring(text);
    };
    auto* target = dynamic_cast<TargetImpl*>(failedTarget);
    const std::wstring address =
        target != nullptr ? target->getAddressText(true) : failedTarget->getAddressText();
    // The address stands on lines of its own within the message. A target without an address shows
    // a substitute text in its place, so the placeholder is never filled with nothing.
    const std::wstring argument =
        L"\r\n" + (address.empty() ? load(kNoAddressText) : address + L"\r\n");
    // The language text is data: only its one text placeholder is filled.
    std::wstring message;
    LanguageFormat::Format(load(textId), {argument}, message);
    dialogs->MessageBoxText(this, message, L"", 0);
}

int CBaseView::CalculateRoute(bool navigate) {
    // The wait for a fix and the messages are modal: a close of the program meanwhile waits
    // until the calculation has returned into this view.
    CMainFrame* frame = GetFrame();
    if (frame != nullptr)
        frame->BeginModalWait();
    // The wait must be ended once for each beginning. The inner method leaves through a single
    // return, so all its outcomes pass the call below.
    const int result = CalculateRouteInWait(navigate);
    if (frame != nullptr)
        frame->EndModalWait();
    return result;
}

// Returns kRouteCalculated on success, a failure code otherwise, and 0 when no calculation took
// place, for example because the driver stopped waiting for a fix. The controls are disabled and
// the marker suppressed for the whole run. Both are undone at the end whatever the result, so an
// early return must not be added in between.
int CBaseView::CalculateRouteInWait(bool navigate) {
    EnableControls(false);
    vexo::IntfPtr<MapControlImpl> map;
    if (!core_.IsEmpty())
        core_->getMapControl(map, true);
    if (!map.IsEmpty())
        map->suppressMarker();
    CStrVanDoc* document = GetDocument();
    vexo::IntfPtr<RouteManagerImpl> routeManager;
    if (document != nullptr)
        routeManager = document->GetRouteManager();
    OutputDebugStringW(L"Starting Route Calculation...\n");
    vexo::IntfPtr<RoutingImpl> routing;
    if (!core_.IsEmpty())
        core_->getRouting(routing, true);
    IRouteCalculationDialogs* dialogs = IRouteCalculationDialogs::Get();
    IRouteTarget* failedTarget = nullptr;
    int result = 0;
    if (!routing.IsEmpty() && !routeManager.IsEmpty()) {
        const RouteManagerPtr route = RouteManagerImpl::Share(routeManager);
        bool go = true;
        if (navigate) {
            vexo::IntfPtr<GPSManagerImpl> gps;
            // No check of core_ is needed here, because a routing object can only have come from
            // it.
            core_->getGPSManager(gps, true);
            // Without a fix the driver waits for one, or gives up (nothing calculated).
            if (!gps.IsEmpty() && !gps->hasValidFix())
                go = dialogs != nullptr &&
                     dialogs->WaitForGps(this, kWaitForGpsText, *gps) != IDCANCEL;
        }
        if (go) {
            std::unique_ptr<IViewProgressDialog> progress;
            if (dialogs != nullptr)
                progress = dialogs->ShowProgress(this, 148, !navigate);
            IProgressCallback* callback = progress != nullptr ? progress->Callback() : nullptr;
            result = navigate ? routing->startNavigation(route, failedTarget, callback, 0)
                              : routing->calculateRoute(route, failedTarget, callback);
            // Closed before the map or a failure message appears.
            if (progress != nullptr)
                progress->Close();
            if (navigate && result == kRouteCalculated) {
                if (document != nullptr)
                    document->mapDisplayRequest = 0;
                if (!map.IsEmpty())
                    map->setRoute(RouteManagerImpl::Share(routeManager));
                ReturnToMapReset();
            }
        }
    }
    OutputDebugStringW(L"Finished Route Calculation!\n");
    // A result of 0 stays silent: either nothing could be started or the driver gave up, and
    // neither is a routing failure.
    if (result != kRouteCalculated && result != 0)
        ShowRouteFailure(result, failedTarget);
    if (result != kRouteCalculated && !routeManager.IsEmpty())
        routeManager->notifyChanged();
    EnableControls(true);
    if (!map.IsEmpty())
        map->releaseMarker();
    return result;
}

void CBaseView::ApplyRoutingOptions(const RoutingOptionsSection& options) {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    RoutingOptionsSection& inEffect = document->routingOptionsEdit;
    // The document's edit copy becomes the set in effect. The caller's options are only read.
    inEffect.Assign(options);
    // The tables of the unit system of the open map, whichever copy the options came from.
    inEffect.speedProfiles.usFlag = document->routingOptions.speedProfiles.usFlag;
    inEffect.factors.usFlag = document->routingOptions.factors.usFlag;
    vexo::IntfPtr<RoutingImpl> routing;
    if (!core_.IsEmpty())
        core_->getRouting(routing, true);
    if (!routing.IsEmpty()) {
        // The complete tables go in before the single parameters. In the opposite order the table
        // would overwrite the preferences set below.
        routing->setRoutingOptions(inEffect.speedProfiles.GetProfileTable());
        routing->setRoutingParameters(inEffect.factors.GetFactorTable());
        routing->setRoutingMode(inEffect.routeType);
        // A preference below 1.0 replaces its parameters; 1.0 or more keeps the table's.
        if (inEffect.ferryPref < 1.0f)
            routing->setRoutingParameter(RoutingOptionsSection::kFerryParameter,
                                         inEffect.ferryPref);
        if (inEffect.tollroadPref < 1.0f)
            routing->setRoutingParameter(RoutingOptionsSection::kTollroadParameter,
                                         inEffect.tollroadPref);
        // One preference covers several parameters: at 0.5 each highway parameter becomes 0.5, at
        // 1.0 all keep their table values.
        if (inEffect.highwayPref < 1.0f)
            for (int parameter : RoutingOptionsSection::kHighwayParameters)
                routing->setRoutingParameter(parameter, inEffect.highwayPref);
    }
    if (!core_.IsEmpty())
        core_->setAdviceMode(
            AdviceModeFor(inEffect.factors.selectedIndex, document->format.meters));
}

bool CBaseView::CalculateRouteToSelectedTarget(const vexo::IntfPtr<TargetImpl>& target) {
    // The question comes first, and a refusal skips the rest. NavigateToTarget does not ask, so
    // its callers must have settled that already.
    return ConfirmNavigationStop() && NavigateToTarget(target);
}

bool CBaseView::NavigateToTarget(const vexo::IntfPtr<TargetImpl>& target) {
    CStrVanDoc* document = GetDocument();
    CWaitCursor wait;
    if (document != nullptr) {
        document->routePlanning = 0;
        document->destinationPurpose = 0;
    }
    vexo::IntfPtr<MapControlImpl> map;
    if (!core_.IsEmpty())
        core_->getMapControl(map, true);
    if (!map.IsEmpty())
        map->resetRouteDisplay();
    vexo::IntfPtr<RouteManagerImpl> routeManager;
    if (document != nullptr)
        routeManager = document->GetRouteManager();
    // From here on the document is known to exist, since the route manager came from it. The
    // planning state and the route display have already been reset when this returns false.
    if (routeManager.IsEmpty() || target.IsEmpty())
        return false;
    // The route is reduced to this one destination; earlier stops are dropped.
    routeManager->clear();
    routeManager->addTarget(target);
    // The selected and the recent target are separate clones, so a later change to one does not
    // reach the other or the target on the route.
    vexo::IntfPtr<TargetImpl> selected = target->clone();
    document->SetSelectedTarget(selected);
    vexo::IntfPtr<TargetImpl> recent = target->clone();
    document->AddRecentTarget(recent);
    ApplyRoutingOptions(document->routingOptions);
    // The calculation can open dialogs that wait for the driver, so the wait cursor has to end
    // first.
    wait.End();
    return CalculateRoute(true) == kRouteCalculated;
}

bool CBaseView::NavigateToStoredTarget(const vexo::IntfPtr<StoredTargetRecord>& stored) {
    if (!ConfirmNavigationStop())
        return false;
    vexo::IntfPtr<TargetImpl> target;
    if (!core_.IsEmpty())
        core_->TargetFactory(target);
    if (target.IsEmpty() || stored.IsEmpty()) {
        if (IShellDialogs* dialogs = IShellDialogs::Get())
            dialogs->MessageBox(this, kNoStoredTargetText, 0);
        return false;
    }
    {
        // The inner block ends this wait cursor before NavigateToTarget sets its own.
        CWaitCursor wait;
        vexo::IntfPtr<StoredTargetRecord> record = stored;
        // A second handle to the same target, so what is filled in through it is also found in the
        // one passed on below.
        vexo::IntfPtr<TargetImpl> filled = target;
        // The fill's answer is not examined: the calculation tells what the target lacks.
        IDocumentTargets::Get()->FillFromMapData(record, filled, 1, 1);
    }
    // The driver has answered for the running guidance already.
    return NavigateToTarget(target);
}
