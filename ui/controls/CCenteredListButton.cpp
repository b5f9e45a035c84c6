#include "ui/controls/CCenteredListButton.h"

#include "platform/mfc/CDC.h"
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
    if (skinStyle_ == nullptr)
        return;
    SetDefaultColors(false);
    ApplyRecord(skinStyle_->buttonListBoxCenter);
    SetFont(fontName_);
    if (!translucent_)
        drawingEnabled_ = true;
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
    const COLORREF surface = searchState == kSearching ? searchColor_ : noResultColor_;
    HDC dc = backBuffer.GetDC();
    if (dc == nullptr)
        return;
    if (!translucent_) {
        CDC(dc).FillSolidRect(RECT{0, 0, backBuffer.GetWidth(), backBuffer.GetHeight()}, surface);
        return;
    }
    CMemoryBitmap blend;
    if (snapshot_.GetBitmap() != nullptr) {
        snapshot_.ReleaseDC();
        blend.CopyFromBitmap(snapshot_.GetBitmap());
    }
    if (alpha_ != 0)
        blend.Tint(surface, alpha_);
    blend.BlitTo(dc, 0, 0);
}

LRESULT CCenteredListButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR)
        return PostCharToParent(wParam);
    return CLinkedButton::WindowProc(message, wParam, lParam);
}
