#pragma once
// The nearest points of interest view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CPOINearestView : public CBaseView {
    DECLARE_DYNCREATE(CPOINearestView)

public:
    CPOINearestView() = default;

protected:
    const wchar_t* Caption() const override { return L"Nearest points of interest"; }
};
