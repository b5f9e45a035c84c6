#pragma once
// The national points of interest view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CPOINationalView : public CBaseView {
    DECLARE_DYNCREATE(CPOINationalView)

public:
    CPOINationalView() = default;

protected:
    const wchar_t* Caption() const override { return L"National points of interest"; }
};
