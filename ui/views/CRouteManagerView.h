#pragma once
// The routes view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CRouteManagerView : public CBaseView {
    DECLARE_DYNCREATE(CRouteManagerView)

public:
    CRouteManagerView() = default;

protected:
    const wchar_t* Caption() const override { return L"Routes"; }
};
