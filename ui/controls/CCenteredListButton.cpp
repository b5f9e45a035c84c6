#include "ui/controls/CCenteredListButton.h"

#include "ui/controls/CSkinStyle.h"

CCenteredListButton::CCenteredListButton(const std::wstring& name) : CLinkedButton(name) {}

void CCenteredListButton::SetDefaultColors(bool repaint) {
    if (skinStyle_ != nullptr) {
        SetColorsFrom(skinStyle_->buttonListBoxCenter);
        searchColor_ = skinStyle_->buttonListBoxCenter.surfaceSearch;
        noResultColor_ = skinStyle_->buttonListBoxCenter.surfaceNoResult;
    } else {
        SetSystemColors();
        searchColor_ = RGB(255, 197, 0);
        noResultColor_ = RGB(255, 0, 0);
    }
    Repaint(repaint);
}

void CCenteredListButton::ApplySkinStyle() {
    if (skinStyle_ != nullptr)
        ApplyKindStyle(skinStyle_->buttonListBoxCenter, true);
}

void CCenteredListButton::SetFont(const std::wstring& name) {
    if (skinStyle_ != nullptr)
        SetFontFrom(name, skinStyle_->buttonListBoxCenter);
}

void CCenteredListButton::DrawBackground(CMemoryBitmap& backBuffer) {
    if (searchState != kSearching && searchState != kNoResult) {
        CLinkedButton::DrawBackground(backBuffer);
        return;
    }
    // The search states show their colour, never a background bitmap.
    FillSurface(backBuffer, searchState == kSearching ? searchColor_ : noResultColor_);
}

LRESULT CCenteredListButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR)
        return PostCharToParent(wParam);
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
