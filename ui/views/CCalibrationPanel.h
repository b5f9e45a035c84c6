#pragma once
// The settings panel of the touch screen's calibration: one button that runs the system's
// calibration screen and then hands the new calibration data to the device's HAL, and a
// text that explains it. It edits no preference section.

#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/views/CSettingsPanel.h"

class CCalibrationPanel : public CSettingsPanel {
public:
    static constexpr UINT kCalibrateId = 1200;

    explicit CCalibrationPanel(ISettingsPanelOwner* owner);
    ~CCalibrationPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override {}
    void Discard() override {}
    void Reload() override {}
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"setCalibration"; }
    std::wstring GetLastRowName() override { return L"setCalibration"; }
    void RefreshRows() override;
    bool HasApplyButton() const override { return false; }

    // Runs the calibration screen, redraws the owner view and hands the data over; nothing
    // is kept between two runs.
    void Calibrate();

    const CLinkedButton& Button() const { return button_; }
    const CSkinStatic& Explanation() const { return explanation_; }

private:
    CLinkedButton button_{L"setCalibration"};
    CSkinStatic explanation_{L"Explanation"};
};
