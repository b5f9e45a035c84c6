#pragma once
// The battery control of the title bars: follows the document's power status, shows a
// battery picture and warns once per discharge when the battery runs low (sound, then a
// message box). The power thread's reports are brought to the main thread by a posted
// message; the warning flags are shared by every battery control of the process.

#include "ui/controls/CStatusButton.h"
#include "ui/controls/IStatusServices.h"

#include <atomic>

class CBatteryStatusButton : public CStatusButton {
public:
    static constexpr UINT kLowBatteryWarning = WM_USER + 2500;
    // A power report of the power thread: wParam the power state, lParam the level.
    static constexpr UINT kPowerStateChanged = WM_USER + 2501;
    static constexpr UINT kLowBatteryText = 292;
    static constexpr const wchar_t* kLowBatterySound = L"\\Windows\\PIMO_LowBatt_1.wav";

    explicit CBatteryStatusButton(const std::wstring& name);
    ~CBatteryStatusButton() override;

    // On the power thread: posted to the control's window.
    void OnPowerState(const PowerStatus& status);
    // Sets the grey flag and the picture of the held state; no status change, no warning.
    void ShowBatteryState(bool grey);
    // Reads only the geometry, font, PicPos and TextFlags.
    void ReadLayout(const std::wstring& layoutFile) override;

    int GetPowerState() const { return powerState_; }
    int GetLevel() const { return level_; }
    // The picture for the held state: "Battery2_g.bmp" and so on.
    std::wstring PictureName() const;
    // Both warning flags as at program start.
    static void ResetWarningFlags();

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyPowerState(int powerState, int level);
    void Warn();

    int powerState_ = 1;
    int level_ = 1;
    bool grey_ = true;
    int subscription_ = 0;
    IStatusSource<PowerStatus>* source_ = nullptr;

    // The battery was high, full or on external power since the last warning.
    static std::atomic<bool> rearmed_;
    // The last warning was closed with OK.
    static std::atomic<bool> acknowledged_;
};
