#pragma once
// A command button of the list popups: the standard look (with its text colour override);
// typed characters go to the popup.

#include "ui/controls/CLinkedButton.h"

class CListCommandButton : public CLinkedButton {
public:
    explicit CListCommandButton(const std::wstring& name);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
