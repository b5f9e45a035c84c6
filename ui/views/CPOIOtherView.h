#pragma once
// The points of interest in another city view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CPOIOtherView : public CBaseView {
    DECLARE_DYNCREATE(CPOIOtherView)

public:
    CPOIOtherView() = default;

protected:
    const wchar_t* Caption() const override { return L"Points of interest in another city"; }
};
