/*
 * Takes colours, style and font from the skin's buttonMap entry. Without a skin these calls change
 * nothing, and SetDefaultColors does not even repaint. The constructor clears the paddings and
 * turns drawing on.
 */
#include "ui/controls/CMapButton.h"

#include "ui/controls/CSkinStyle.h"

CMapButton::CMapButton(const std::wstring& name) : CLinkedButton(name) {
    horizontalPadding_ = verticalPadding_ = 0;
    drawingEnabled_ = true;
}

void CMapButton::SetDefaultColors(bool repaint) {
    if (skinStyle_ == nullptr)
        return; // the kind has no colours without a skin
    SetColorsFrom(skinStyle_->buttonMap);
    Repaint(repaint);
}

void CMapButton::ApplySkinStyle() {
    if (skinStyle_ != nullptr)
        ApplyKindStyle(skinStyle_->buttonMap, false);
}

void CMapButton::SetFont(const std::wstring& name) {
    if (skinStyle_ != nullptr)
        SetFontFrom(name, skinStyle_->buttonMap);
}
