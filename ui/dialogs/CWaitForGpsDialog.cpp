/*
 * Shows a text and a cancel button in a modal dialog that a valid GPS fix closes. OnGpsInfo does
 * not touch the dialog's state machine directly: it posts kFixArrived to the window, and OnWndMsg
 * turns that message into OnOK on the window's own thread. The atomics window_ and fixSeen_ are
 * what the two sides share.
 */
#include "ui/dialogs/CWaitForGpsDialog.h"

#include "framework/config/CProfileManager.h"

CWaitForGpsDialog::CWaitForGpsDialog(CWnd* parent, UINT textId, HINSTANCE textModule)
    : CBaseDialog(parent, kPopupTemplate, textModule), textId_(textId) {
    layoutFile_ = L"waitforgpsdlglt.ini";
}

void CWaitForGpsDialog::OnGpsInfo(const GPSInfo& info) {
    if (info.status != GPSInfo::kValidFix)
        return;
    // One poster only, even when updates come from several threads.
    int expected = 0;
    // The exchange succeeds only from 0, so a thread that finds -1 (a post under way) or 1
    // (already posted) leaves.
    if (!fixSeen_.compare_exchange_strong(expected, -1))
        return;
    HWND window = window_.load();
    // Without a window, or when the post fails, the state falls back to 0 and the next valid fix
    // tries again; 1 is final.
    fixSeen_ = window != nullptr && ::PostMessageW(window, kFixArrived, 0, 0) ? 1 : 0;
}

void CWaitForGpsDialog::CreateControls() {
    cancel_.Create(LoadText(98, 128).c_str(), WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this,
                   kCancelId);
    RegisterButton(&cancel_);
    text_.SetText(LoadText(textId_, 512));
    CBaseDialog::CreateControls();
    cancel_.SetFocus();
    // Published last, so that a fix can close the dialog only after its controls exist.
    window_ = m_hWnd;
}

void CWaitForGpsDialog::ApplyLayout() {
    CBaseDialog::ApplyLayout();
    const std::wstring path = LayoutPath();
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(path, true);
    // The button is skipped while it has no window; the text is drawn by the dialog in WM_PAINT
    // and needs none.
    if (cancel_.m_hWnd != nullptr)
        cancel_.ReadLayout(path);
    text_.ReadLayout(path);
    profiles->CloseFile(path);
}

void CWaitForGpsDialog::ApplyColors() {
    CBaseDialog::ApplyColors();
    if (cancel_.m_hWnd != nullptr) {
        cancel_.ApplySkinStyle();
        cancel_.Invalidate(true);
    }
    text_.ApplySkinStyle();
}

void CWaitForGpsDialog::OnModalLoopEnded() {
    // Cleared before the base class ends the dialog, so later fixes find no window to post to.
    window_ = nullptr;
    CBaseDialog::OnModalLoopEnded();
}

bool CWaitForGpsDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case kFixArrived:
        OnOK();
        *result = 0;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(m_hWnd, &paint);
        if (dc != nullptr)
            text_.Draw(dc);
        EndPaint(m_hWnd, &paint);
        *result = 0;
        return true;
    }
    default:
        return CBaseDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

bool CWaitForGpsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCancelId) {
        OnCancel();
        return true;
    }
    return CBaseDialog::OnCommand(wParam, lParam);
}
