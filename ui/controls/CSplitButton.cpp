#include "ui/controls/CSplitButton.h"

#include "framework/config/CProfileManager.h"
#include "ui/controls/CSkinStyle.h"

CSplitButton::CSplitButton(const std::wstring& name) : CLinkedButton(name) {
    flat_ = true;
}

void CSplitButton::ApplySkinStyle() {
    if (skinStyle_ != nullptr)
        ApplyKindStyle(skinStyle_->buttonVeskDual, true);
}

void CSplitButton::ReadLayout(const std::wstring& layoutFile) {
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    CLinkedButton::ReadLayout(layoutFile);
    splitPosition_ = profiles->ReadInt(layoutFile, name_, L"SplitPosition", cx_ / 2);
    profiles->CloseFile(layoutFile);
}

void CSplitButton::SetFont(const std::wstring& name) {
    if (skinStyle_ != nullptr)
        SetFontFrom(name, skinStyle_->buttonVeskDual);
}

void CSplitButton::SetLabel(const std::wstring& text) {
    splitLabel_ = text;
    Repaint(true);
}

void CSplitButton::SetValue(const std::wstring& text) {
    value_ = text;
    Repaint(true);
}

void CSplitButton::SetSplit(bool on) {
    split_ = on;
    Repaint(true);
}

void CSplitButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!split_) {
        CLinkedButton::DrawItem(item);
        return;
    }
    if (!drawingEnabled_ || item == nullptr)
        return;
    pressed_ = (item->itemState & ODS_SELECTED) != 0;
    focused_ = (item->itemState & ODS_FOCUS) != 0;
    disabled_ = (item->itemState & ODS_DISABLED) != 0;
    const int width = item->rcItem.right - item->rcItem.left;
    const int height = item->rcItem.bottom - item->rcItem.top;
    backBuffer_.EnsureDib(width, height);
    DrawBackground(backBuffer_);
    HDC dc = backBuffer_.GetDC();
    if (dc == nullptr)
        return;
    SetBkMode(dc, TRANSPARENT);
    RECT rect{0, 0, width, height};
    DrawBorder(dc, rect);
    CString label(splitLabel_);
    if (label.IsEmpty()) {
        if (m_hWnd != nullptr)
            GetWindowText(label);
        relayoutNeeded_ = true;
    }
    RECT left{rect.left, rect.top, splitPosition_, rect.bottom};
    RECT right{splitPosition_, rect.top, rect.right, rect.bottom};
    for (RECT* part : {&left, &right}) {
        part->left += horizontalPadding_;
        part->right -= horizontalPadding_;
        part->top += verticalPadding_;
        part->bottom -= verticalPadding_;
    }
    if (!label.IsEmpty())
        DrawLabel(dc, label, left, pressed_, disabled_, true);
    if (HasPictures()) {
        right.top += picturePadding_;
        DrawPicture(dc, !value_.empty(), right, pressed_, disabled_);
        right.top -= picturePadding_;
    }
    if (!value_.empty()) {
        // The value is fitted on its own: the label's fitting does not carry over.
        relayoutNeeded_ = true;
        DrawLabel(dc, CString(value_), right, pressed_, disabled_, false);
    }
    backBuffer_.ReleaseDC();
    backBuffer_.BlitTo(item->hDC, 0, 0);
}
