/*
 * Colours an edit control from the skin and tells its parent about typing. ApplySkinStyle copies
 * the EDITBOX record into members and builds the brush; OnCtlColor later hands these out when the
 * reflected WM_CTLCOLOR arrives through WindowProc. The style pointer is static and shared by the
 * fields, so SetSkinStyle has to come before ApplySkinStyle, which otherwise returns without a
 * change.
 */
#include "ui/controls/CSkinEdit.h"

#include "ui/controls/CSkinStyle.h"

CSkinStyle* CSkinEdit::skinStyle_ = nullptr;

CSkinEdit::~CSkinEdit() {
    if (backBrush_ != nullptr)
        DeleteObject(backBrush_);
}

void CSkinEdit::SetSkinStyle(CSkinStyle* style) {
    skinStyle_ = style;
}

void CSkinEdit::ApplySkinStyle() {
    if (skinStyle_ == nullptr)
        return;
    const ElementStyle& record = skinStyle_->editBox;
    textColor_ = record.text;
    backColor_ = record.surface;
    transparent_ = record.alpha < 1.0f;
    // This object owns the brush, so the old one is deleted before its replacement is made;
    // applying a second skin would otherwise leak a GDI handle.
    if (backBrush_ != nullptr)
        DeleteObject(backBrush_);
    backBrush_ = CreateSolidBrush(backColor_);
    font_ = skinStyle_->GetFont(record.font);
    if (m_hWnd != nullptr)
        Invalidate(true);
}

LRESULT CSkinEdit::OnChar(WPARAM character, LPARAM lParam) {
    HWND parent = ::GetParent(m_hWnd);
    if (character == VK_RETURN) {
        SendMessageW(parent, kReturnPressed, 0, 0);
        return 0;
    }
    const LRESULT result = CEdit::WindowProc(WM_CHAR, character, lParam);
    // Posted after the default processing, so the parent finds the text already changed. Backspace
    // also arrives as WM_CHAR and is reported the same way.
    PostMessageW(parent, kTextChanged, 0, 0);
    return result;
}

HBRUSH CSkinEdit::OnCtlColor(HDC dc) {
    ::SetTextColor(dc, textColor_);
    // The field paints its text in the font selected here.
    if (font_ != nullptr && font_->font != nullptr)
        SelectObject(dc, font_->font);
    if (transparent_) {
        // The layer's brushes are solid: their origin changes nothing, so none is set.
        if (backBrush_ != nullptr)
            SelectObject(dc, backBrush_);
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkColor(dc, backColor_);
    }
    return backBrush_;
}

LRESULT CSkinEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        return OnChar(wParam, lParam);
    case WM_REFLECT_BASE + WM_CTLCOLOR:
        return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_REFLECT_BASE + WM_COMMAND:
        // Focus changes are the field's own: default processing only, the parent is not told.
        if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS)
            return 1;
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
