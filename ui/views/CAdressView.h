#pragma once
// The address view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CAdressView : public CBaseView {
    DECLARE_DYNCREATE(CAdressView)

public:
    CAdressView() = default;

protected:
    const wchar_t* Caption() const override { return L"Address"; }
};
