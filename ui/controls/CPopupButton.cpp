/*
 * Ties a linked button to the buttonPopup record of the skin style; without a skin style, the
 * colour, style and font methods change nothing.
 */
#include "ui/controls/CPopupButton.h"

#include "ui/controls/CSkinStyle.h"

IMPLEMENT_DYNCREATE(CPopupButton, CLinkedButton)

CPopupButton::CPopupButton(const std::wstring& name) : CLinkedButton(name) {
    textOffset_ = 4;
    flat_ = true;
}

void CPopupButton::SetDefaultColors(bool repaint) {
    if (skinStyle_ == nullptr)
        return; // the kind has no colours without a skin
    SetColorsFrom(skinStyle_->buttonPopup);
    Repaint(repaint);
}

void CPopupButton::ApplySkinStyle() {
    if (skinStyle_ != nullptr)
        ApplyKindStyle(skinStyle_->buttonPopup, true);
}

void CPopupButton::SetFont(const std::wstring& name) {
    if (skinStyle_ != nullptr)
        SetFontFrom(name, skinStyle_->buttonPopup);
}

LRESULT CPopupButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Typed characters end here and do not reach the base window procedure, which gets every other
    // message.
    if (message == WM_CHAR)
        return PostCharToParent(wParam);
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
