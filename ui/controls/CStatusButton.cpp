#include "ui/controls/CStatusButton.h"

CStatusButton::CStatusButton(const std::wstring& name) : CLinkedButton(name) {
    flat_ = true;
}

void CStatusButton::SetStatus(int status) {
    if (status == status_)
        return;
    status_ = status;
    if (m_hWnd != nullptr)
        Invalidate(false);
}

int CStatusButton::GetDrawState() const {
    switch (status_) {
    case 0:
        return kNormal;
    case 1:
        return kDisabled;
    case 2:
        return kPressed;
    default:
        return 0;
    }
}

void CStatusButton::ApplySkinStyle() {
    CLinkedButton::ApplySkinStyle();
    SetAlpha(1.0f, false);
    drawingEnabled_ = true;
}

LRESULT CStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_REFLECT_BASE + WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        OnClicked();
        return 1;
    }
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
