#pragma once
// The button of the settings panels and views: colours, border, shadow, alpha and font of
// BUTTONPOPUP, flat, text offset 4; typed characters go to the parent.

#include "ui/controls/CLinkedButton.h"

class CPopupButton : public CLinkedButton {
    DECLARE_DYNCREATE(CPopupButton)

public:
    explicit CPopupButton(const std::wstring& name = std::wstring());

    void SetDefaultColors(bool repaint) override;
    void ApplySkinStyle() override;
    void SetFont(const std::wstring& name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
