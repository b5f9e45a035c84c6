#pragma once
// The zoom step over the map ("zoomwin"): a strip of step pictures that grows with the step,
// and the fifteen map scales of the steps.

#include "navlib/NavLibCore.h"
#include "ui/controls/COverlayPicture.h"

#include <array>
#include <cstdint>

class CZoomIndicator : public COverlayPicture {
public:
    static constexpr int kSteps = 15;

    explicit CZoomIndicator(const std::wstring& name) : COverlayPicture(name) {}

    void SetMapCore(const NavLibCorePtr& core) { core_ = core; }
    // The layout section, the step picture (key bitmapstroke) and the scales of the steps
    // for the layout's scale.
    void ReadLayout(const std::wstring& layoutFile) override;
    // 0 to 14, another step is ignored; with apply the map takes the step's scale.
    void SetZoomStep(int step, bool apply);

    int GetZoomStep() const { return step_; }
    double GetScale(int step) const { return scales_[static_cast<std::size_t>(step)]; }

protected:
    void RenderContent(HDC dc) override;

private:
    NavLibCorePtr core_;
    std::int16_t step_ = 0;
    SkinBitmapPtr stepBitmap_;
    std::array<double, kSteps> scales_{};
};
