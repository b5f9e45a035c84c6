#pragma once
// The route options view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CRouteOptionsView : public CBaseView {
    DECLARE_DYNCREATE(CRouteOptionsView)

public:
    CRouteOptionsView() = default;

protected:
    const wchar_t* Caption() const override { return L"Route options"; }
};
