#pragma once
// The preferences view: a placeholder until its screen is built.

#include "ui/views/CBaseView.h"

class CPreferencesView : public CBaseView {
    DECLARE_DYNCREATE(CPreferencesView)

public:
    CPreferencesView() = default;

protected:
    const wchar_t* Caption() const override { return L"Preferences"; }
};
