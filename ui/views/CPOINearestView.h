#pragma once
// The screen on which the driver picks a point of interest near a place: a category and,
// where it has them, a sub-category of the category table, then a point through the search
// popup, which searches around the current GPS position or, when the map view asked for
// points around a place (destination-entry purpose 4), around that place.

#include "ui/views/CPOIPickView.h"

class CPOINearestView : public CPOIPickView {
    DECLARE_DYNCREATE(CPOINearestView)

public:
    static constexpr UINT kTitle = 755;
    // The destination-entry purpose of a search around a place of the map view.
    static constexpr std::int32_t kAroundPlacePurpose = 4;

    CPOINearestView();

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void Refresh() override;
    void GoBack() override;
    void ReturnToMapReset() override;

    float ReferenceLongitude() const { return reference_[0]; }
    float ReferenceLatitude() const { return reference_[1]; }
    bool HasSubCategories() const { return hasSubCategories_; }

protected:
    void OnCategory() override;
    void OnSubCategory() override;
    void OnPoi() override;
    void OnStartNavi() override;

private:
    std::vector<PoiCategoryGroup> AllCategories();
    void SetUpCategories();
    void SetReference(float longitude, float latitude);

    bool hasSubCategories_ = false;
    float reference_[2] = {0.0f, 0.0f};
};
