/*
 * Takes colours, style and font from the skin's buttonListBox entry and passes WM_CHAR to the
 * parent. Without a skin only the colours have a substitute, the system colours; ApplySkinStyle
 * and SetFont then change nothing.
 */
#include "ui/controls/CListItemButton.h"

#include "ui/controls/CSkinStyle.h"

CListItemButton::CListItemButton(const std::wstring& name) : CLinkedButton(name) {}

void CListItemButton::SetDefaultColors(bool repaint) {
    if (skinStyle_ != nullptr)
        SetColorsFrom(skinStyle_->buttonListBox);
    else
        SetSystemColors();
    Repaint(repaint);
}

void CListItemButton::ApplySkinStyle() {
    if (skinStyle_ != nullptr)
        ApplyKindStyle(skinStyle_->buttonListBox, true);
}

void CListItemButton::SetFont(const std::wstring& name) {
    if (skinStyle_ != nullptr)
        SetFontFrom(name, skinStyle_->buttonListBox);
}

LRESULT CListItemButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR)
        return PostCharToParent(wParam);
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
