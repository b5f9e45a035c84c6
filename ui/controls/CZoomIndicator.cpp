/*
 * Keeps a zoom step, draws that many copies of one bitmap side by side and can pass the step's
 * scale to the map. ReadLayout loads the bitmap and fills the scale table, which holds zeros until
 * then, so it must run before a step is applied or a scale is read.
 */
#include "ui/controls/CZoomIndicator.h"

#include "framework/config/CProfileManager.h"
#include "navlib/MapControlImpl.h"
#include "platform/gdi/Imaging.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinStyle.h"

#include <algorithm>

void CZoomIndicator::ReadLayout(const std::wstring& layoutFile) {
    CSkinPicture::ReadLayout(layoutFile);
    auto profiles = CProfileManager::GetInstance();
    profiles->OpenFile(layoutFile, true);
    const std::wstring stroke = profiles->ReadString(layoutFile, name_, L"bitmapstroke", L"");
    profiles->CloseFile(layoutFile);
    stepBitmap_ =
        skinStyle_ != nullptr && !stroke.empty() ? skinStyle_->GetBitmap(stroke) : nullptr;

    const CLayoutResolution& resolution = CLayoutResolution::Instance();
    // The smaller axis scale divides the whole table. With s = 2, step 0 goes from 19999 to 9999.5
    // and step 10 from 7.5 to 3.75.
    const float s = std::min(resolution.GetScaleX(), resolution.GetScaleY());
    // The large scales in single precision, the small ones in double.
    static const float kLarge[10] = {19999, 9100, 4130, 1880, 850, 390, 176, 80, 36, 17};
    static const double kSmall[5] = {7.5, 3.4, 1.6, 0.71, 0.32};
    for (int n = 0; n < 10; ++n)
        scales_[static_cast<std::size_t>(n)] = static_cast<double>((1.0f / s) * kLarge[n]);
    for (int n = 0; n < 5; ++n)
        scales_[static_cast<std::size_t>(10 + n)] = (1.0 / static_cast<double>(s)) * kSmall[n];
}

void CZoomIndicator::SetZoomStep(int step, bool apply) {
    if (step < 0 || step >= kSteps)
        return;
    step_ = static_cast<std::int16_t>(step);
    // The step is already stored, so the indicator shows it even when there is no core or no map
    // to scale.
    if (apply && core_) {
        vexo::IntfPtr<MapControlImpl> map;
        if (core_->getMapControl(map, true))
            map->setScale(scales_[static_cast<std::size_t>(step)]);
    }
    InvalidateErasing();
}

void CZoomIndicator::RenderContent(HDC dc) {
    if (stepBitmap_ == nullptr)
        return;
    // Step 0 draws nothing; step 3 draws copies at x = 1, 5 and 9.
    for (int i = 0; i < step_; ++i)
        TransparentImage(dc, 1 + 4 * i, 11, stepBitmap_->width, stepBitmap_->height,
                         stepBitmap_->bitmap, 0, 0, stepBitmap_->width, stepBitmap_->height,
                         RGB(255, 0, 255));
}
