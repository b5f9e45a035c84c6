#pragma once
// An entry of the list popups: the BUTTONLISTBOX look; typed characters go to the popup.

#include "ui/controls/CLinkedButton.h"

class CListItemButton : public CLinkedButton {
public:
    explicit CListItemButton(const std::wstring& name);

    void SetDefaultColors(bool repaint) override;
    void ApplySkinStyle() override;
    virtual void SetFont(const std::wstring& name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
