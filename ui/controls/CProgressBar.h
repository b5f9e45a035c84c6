#pragma once
// A windowless percentage bar with its value as centred text, drawn by its owner (the
// progress dialogs and views) inside their own painting. Its colours come from the skin
// style's PROGRESSBAR record.

#include "ui/controls/CSkinStatic.h"

class CProgressBar : public CSkinStatic {
public:
    static constexpr COLORREF kDefaultBarColor = 0x787878;

    explicit CProgressBar(const std::wstring& name);

    // The element's rectangle goes to changed (to invalidate); false when the percent is
    // the one shown, else the text becomes "<percent>%".
    bool SetPercent(int percent, RECT& changed);
    int GetPercent() const { return percent_; }
    COLORREF GetBarColor() const { return barColor_; }

    // Text, frame and bar colours from PROGRESSBAR, then the font.
    void ApplySkinStyle() override;
    // The skin's named font; an empty name takes the PROGRESSBAR record's.
    void SetFont(const std::wstring& name) override;
    // The bar (not clamped: above 100 % it runs past the frame), then frame and text.
    void Draw(HDC dc);

private:
    int percent_ = -1;
    COLORREF barColor_ = kDefaultBarColor;
};
