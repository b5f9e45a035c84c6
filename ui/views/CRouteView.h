#pragma once
// The route view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CRouteView : public CBaseView {
    DECLARE_DYNCREATE(CRouteView)

public:
    CRouteView() = default;

protected:
    const wchar_t* Caption() const override { return L"Route"; }
};
