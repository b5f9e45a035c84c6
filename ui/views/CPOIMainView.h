#pragma once
// The points of interest view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CPOIMainView : public CBaseView {
    DECLARE_DYNCREATE(CPOIMainView)

public:
    CPOIMainView() = default;

protected:
    const wchar_t* Caption() const override { return L"Points of interest"; }
};
