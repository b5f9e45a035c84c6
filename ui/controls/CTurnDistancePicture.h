#pragma once
// The distance to the next manoeuvre over the map ("distance"): the number large and the unit
// below it, or with the straight-on picture the whole text small; "New" "Route" while a route
// is new.

#include "ui/controls/COverlayPicture.h"

#include <cstdint>

class CTurnDistancePicture : public COverlayPicture {
public:
    explicit CTurnDistancePicture(const std::wstring& name) : COverlayPicture(name) {}

    void PrepareBackground(HDC parentDc) override;
    void ReadLayout(const std::wstring& layoutFile) override;
    void ApplySkinStyle() override;

    // Metres; a positive distance ends the new-route display.
    void SetDistance(std::int32_t metres);
    void SetStraight(bool straight);
    void SetNewRoute(bool newRoute);

    std::int32_t GetDistance() const { return distance_; }
    bool IsStraight() const { return straight_; }
    bool IsNewRoute() const { return newRoute_; }

protected:
    void RenderContent(HDC dc) override;

private:
    std::int32_t distance_ = 0;
    bool straight_ = false;
    bool newRoute_ = false;
    SkinBitmapPtr straightPicture_;
    SkinBitmapPtr straightBackground_;
    SkinFontPtr largeFont_;
};
