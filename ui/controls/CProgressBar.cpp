/*
 * Keeps a percentage with its text and paints both into a DC the owner supplies. SetPercent only
 * updates the state and reports the area, so the owner has to invalidate it.
 */
#include "ui/controls/CProgressBar.h"

#include "ui/controls/CSkinStyle.h"

#include <string>

CProgressBar::CProgressBar(const std::wstring& name) : CSkinStatic(name) {
    frame = true;
    textFlags_ = initialTextFlags_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
    RECT unused{};
    // percent_ starts at -1, so 0 counts as a change and the text becomes "0%".
    SetPercent(0, unused);
}

bool CProgressBar::SetPercent(int percent, RECT& changed) {
    changed = rect_;
    if (percent == percent_)
        return false;
    percent_ = percent;
    SetTextCString(CString(std::to_wstring(percent) + L"%"));
    return true;
}

void CProgressBar::ApplySkinStyle() {
    if (skinStyle_ != nullptr) {
        SetTextColor(skinStyle_->progressBar.text);
        SetBackColor(skinStyle_->progressBar.border);
        barColor_ = skinStyle_->progressBar.surface;
    }
    SetFont(fontName_);
}

void CProgressBar::SetFont(const std::wstring& name) {
    fontName_ = name;
    if (skinStyle_ != nullptr)
        font_ = skinStyle_->GetFont(name.empty() ? skinStyle_->progressBar.font : name);
}

void CProgressBar::Draw(HDC dc) {
    if (!visible)
        return;
    RECT bar{rect_.left + 1, rect_.top + 1, rect_.right - 1, rect_.bottom - 1};
    // Multiplying before dividing keeps the fraction: 200 pixels at 37 % give 74, while 37 / 100
    // alone would be 0.
    bar.right = bar.left + (bar.right - bar.left) * percent_ / 100;
    HBRUSH brush = CreateSolidBrush(barColor_);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
    CSkinStatic::Draw(dc);
}
