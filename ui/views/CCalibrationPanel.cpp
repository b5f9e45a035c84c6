/*
 * Turns the button's command into one run on a local TouchCalibration, with the repaint between
 * its two steps.
 */
#include "ui/views/CCalibrationPanel.h"

#include "platform/mfc/CWnd.h"
#include "ui/shell/TouchCalibration.h"

CCalibrationPanel::CCalibrationPanel(ISettingsPanelOwner* owner)
    : CSettingsPanel(L"calibrationpanelt.ini", owner) {}

CCalibrationPanel::~CCalibrationPanel() {
    // Called here because button_ and explanation_ are gone by the time the base destructor runs.
    DestroyControls();
}

void CCalibrationPanel::CreateControls() {
    CreateRow(button_, kCalibrateId);
    texts_.push_back(&explanation_);
}

void CCalibrationPanel::OnCommand(UINT id) {
    if (id == kCalibrateId)
        Calibrate();
}

void CCalibrationPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(790);
}

void CCalibrationPanel::RefreshRows() {
    button_.SetWindowText(LoadText(309).c_str());
    explanation_.SetText(LoadText(777));
}

void CCalibrationPanel::Calibrate() {
    TouchCalibration calibration;
    calibration.RunScreen();
    // The settings screen is drawn again over what the calibration screen left.
    if (CWnd* view = owner_->GetPanelWindow(); view != nullptr && view->GetSafeHwnd() != nullptr) {
        view->InvalidateRect(nullptr, TRUE);
        // Paints at once; an invalidated area alone would wait for the message loop, and so until
        // HandOver has returned.
        view->UpdateWindow();
    }
    CWaitCursor wait;
    calibration.HandOver();
}
