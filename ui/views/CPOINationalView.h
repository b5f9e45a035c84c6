#pragma once
// The screen on which the driver picks a point of interest anywhere in the country: a
// category of the country-wide table, then a point of that category through the search
// popup; then the point is shown on the map, stored or driven to.

#include "ui/views/CPOIPickView.h"

class CPOINationalView : public CPOIPickView {
    DECLARE_DYNCREATE(CPOINationalView)

public:
    static constexpr UINT kTitle = 763;

    CPOINationalView();

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void Refresh() override;

protected:
    void OnCategory() override;
    void OnPoi() override;
};
