#pragma once
// The screen on which the driver picks a point of interest in a city of his choice: the
// city through the city search, then a category and sub-category among those with points
// in that city's area, then a point through the search popup. The city has no button of
// its own: the view opens the city search by posting its command to itself.

#include "ui/views/CPOIPickView.h"

class CPOIOtherView : public CPOIPickView {
    DECLARE_DYNCREATE(CPOIOtherView)

public:
    static constexpr UINT kTitle = 762;
    static constexpr UINT kCityId = 1048;

    CPOIOtherView();

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void Refresh() override;

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCity();
    void OnCategory() override;
    void OnSubCategory() override;
    void OnPoi() override;

private:
    std::vector<PoiCategoryGroup> CityCategories();
    void SetUpCategories();
    bool TargetHasCity() const { return target_ && target_->hasCity(); }
};
