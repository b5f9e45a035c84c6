/*
 * Shows a row of letters on a disabled button and frames one of them. SetLetters and SetHighlight
 * change the text and the index independently, so the index may lie outside the text for a while;
 * DrawLabel checks it at each paint and leaves the frame out in that case.
 */
#include "ui/controls/CT9StateButton.h"

#include "platform/mfc/CDC.h"

#include <vector>

void CT9StateButton::SetLetters(const std::wstring& text) {
    wchar_t current[256] = {};
    GetWindowTextW(m_hWnd, current, 256);
    if (text != current)
        SetWindowText(text.c_str());
}

bool CT9StateButton::SetHighlight(int index) {
    highlight_ = index;
    Invalidate(true);
    return index >= 0;
}

void CT9StateButton::PreSubclassWindow() {
    CSkinButton::PreSubclassWindow();
    EnableWindow(false);
}

void CT9StateButton::DrawLabel(HDC dc, const CString& text, RECT& rect, bool pressed, bool disabled,
                               bool splitLabel) {
    CSkinButton::DrawLabel(dc, text, rect, pressed, disabled, splitLabel);
    // The frame is placed on a label drawn on one line, centred as the keyboard sets it.
    const CString& label = GetLabel();
    const int count = label.GetLength();
    if (highlight_ < 0 || highlight_ >= count || label.Find(L'\n') >= 0 ||
        (GetTextFlags() & DT_CENTER) == 0)
        return;
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_->font) : nullptr;
    std::vector<int> ends(static_cast<size_t>(count));
    SIZE extent{};
    // ends[i] receives the text width up to and including character i, so the label's own font
    // must be selected while measuring or the frame would miss the letter.
    GetTextExtentExPointW(dc, label.c_str(), count, 0, nullptr, ends.data(), &extent);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    const int left = rect.left + (rect.right - rect.left - extent.cx) / 2;
    const int top = rect.top + (rect.bottom - rect.top - extent.cy) / 2;
    const auto index = static_cast<size_t>(highlight_);
    // With ends {10, 22, 31}, left 40 and index 1, the frame runs from 40 + 10 - 1 = 49 to 40 + 22
    // + 1 = 63.
    const RECT frame{left + (index > 0 ? ends[index - 1] : 0) - 1, top, left + ends[index] + 1,
                     top + extent.cy};
    HBRUSH brush = CreateSolidBrush(colors_[disabled ? kTextDisabled : kTextNormal]);
    CDC(dc).FrameRect(frame, brush);
    DeleteObject(brush);
}
