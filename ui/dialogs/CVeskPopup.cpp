/*
 * Gives a full-screen dialog a title bar whose buttons are child windows and whose title is
 * painted by the dialog itself. The controls are created first at a placeholder size, then placed
 * from the shared title-bar profile and styled from the skin. Clicks arrive in OnCommand, and both
 * title-bar buttons close the popup as cancelled.
 */
#include "ui/dialogs/CVeskPopup.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/shell/CMainFrame.h"
#include "ui/views/CMapView.h"

CVeskPopup::CVeskPopup(CWnd* parent) : CBaseDialog(parent, kPopupTemplate) {
    fullScreen_ = true;
}

CVeskPopup::~CVeskPopup() {
    gps_.Disconnect();
    tmc_.Disconnect();
}

void CVeskPopup::CreateControls() {
    // Only a placeholder, since ApplyLayout reads the real positions from the profile.
    const RECT provisional{0, 0, 40, 20};
    const DWORD style = WS_CHILD | WS_VISIBLE;
    mainMenu_.Create(L"", style, provisional, this, kMainMenuId);
    back_.Create(L"", style, provisional, this, kBackId);
    battery_.Create(L"", style, provisional, this, kBatteryId);
    tmc_.Create(L"", style, provisional, this, kTmcId);
    gps_.Create(L"", style, provisional, this, kGpsId);
    CBaseDialog::CreateControls();
    // Connected only after their windows exist; the destructor disconnects both again.
    gps_.Connect();
    tmc_.Connect();
}

void CVeskPopup::ApplyLayout() {
    const std::wstring titleBar = GetLayoutFolder() + kTitleBarLayout;
    auto profiles = CProfileManager::GetInstance();
    // Kept open across the reads below and closed once at the end, so each OpenFile needs its
    // CloseFile.
    profiles->OpenFile(titleBar, true);
    CBaseDialog::ApplyLayout();
    for (CSkinButton* control :
         std::initializer_list<CSkinButton*>{&back_, &mainMenu_, &battery_, &tmc_, &gps_})
        if (control->m_hWnd != nullptr)
            control->ReadLayout(titleBar);
    // The title gets no window in CreateControls, so it needs no handle check here and appears
    // only through Paint.
    title_.ReadLayout(titleBar);
    profiles->CloseFile(titleBar);
}

void CVeskPopup::ApplyColors() {
    CBaseDialog::ApplyColors();
    for (CSkinButton* control :
         std::initializer_list<CSkinButton*>{&mainMenu_, &battery_, &tmc_, &gps_, &back_}) {
        if (control->m_hWnd != nullptr) {
            control->ApplySkinStyle();
            control->Invalidate(true);
        }
    }
    title_.ApplySkinStyle();
}

void CVeskPopup::SetTitle(const std::wstring& text) {
    title_.SetText(text);
}

void CVeskPopup::OnMainMenu() {
    // The popup is ended before the map is shown; without a main frame, closing is all that
    // happens.
    OnCancel();
    if (CMainFrame* frame = GetMainFrame()) {
        frame->ShowMapView(true, true);
        // Back at the map, the map follows the vehicle again.
        if (auto* map = dynamic_cast<CMapView*>(frame->GetMapView()))
            map->SetScrollMode(0);
    }
}

void CVeskPopup::OnBack() {
    OnCancel();
}

void CVeskPopup::Paint(HDC dc) {
    title_.Draw(dc);
}

bool CVeskPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            Paint(dc);
        // Called even when BeginPaint gave no device context. Overrides of Paint therefore never
        // begin or end painting themselves.
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
}

bool CVeskPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kMainMenuId:
        OnMainMenu();
        return true;
    case kBackId:
        OnBack();
        return true;
    default:
        return CBaseDialog::OnCommand(wParam, lParam);
    }
}
