#pragma once
// The single-line text field of the input and search popups: an edit control coloured by
// the skin style's EDITBOX record that reports typing (WM_USER+2, posted after a character
// went in) and the Return key (WM_USER+9, sent; Return never enters the text) to its parent.

#include "platform/mfc/CEdit.h"
#include "ui/controls/SkinFont.h"

class CSkinStyle;

class CSkinEdit : public CEdit {
public:
    static constexpr UINT kTextChanged = WM_USER + 2;
    static constexpr UINT kReturnPressed = WM_USER + 9;

    CSkinEdit() = default;
    ~CSkinEdit() override;

    static void SetSkinStyle(CSkinStyle* style);

    // Text colour from EDITBOX Text, background colour and brush from Surface, transparent
    // text background below Alpha 1.0, the font from Font.
    void ApplySkinStyle();

    COLORREF GetBackColor() const { return backColor_; }
    COLORREF GetTextColor() const { return textColor_; }
    bool IsTransparent() const { return transparent_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnChar(WPARAM character, LPARAM lParam);
    HBRUSH OnCtlColor(HDC dc);

    static CSkinStyle* skinStyle_;

    COLORREF backColor_ = RGB(255, 255, 255);
    COLORREF textColor_ = RGB(0, 0, 0);
    HBRUSH backBrush_ = nullptr;
    bool transparent_ = false;
    SkinFontPtr font_;
};
