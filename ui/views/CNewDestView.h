#pragma once
// The new destination view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CNewDestView : public CBaseView {
    DECLARE_DYNCREATE(CNewDestView)

public:
    CNewDestView() = default;

protected:
    const wchar_t* Caption() const override { return L"New destination"; }
};
