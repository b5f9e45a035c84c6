#pragma once
// The main menu view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CMainMenuView : public CBaseView {
    DECLARE_DYNCREATE(CMainMenuView)

public:
    CMainMenuView() = default;

protected:
    const wchar_t* Caption() const override { return L"Main menu"; }
};
