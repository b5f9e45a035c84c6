#pragma once
// The targets view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CTargetView : public CBaseView {
    DECLARE_DYNCREATE(CTargetView)

public:
    CTargetView() = default;

protected:
    const wchar_t* Caption() const override { return L"Targets"; }
};
