#pragma once
// The map view: holds the map control's window once the navigation library is open.

#include "ui/views/CBaseView.h"

class CMapView : public CBaseView {
    DECLARE_DYNCREATE(CMapView)

public:
    CMapView() = default;
    void OnInitialUpdate() override;

protected:
    const wchar_t* Caption() const override { return L"Map"; }
};
