#pragma once
// The GPS status screen: the fix's local time, position, satellites, HDOP, speed and the
// matched place, refreshed on the main thread from each GPS update; "save" stores the
// current position as a favourite while there is a valid fix.

#include "framework/core/CountedCriticalSection.h"
#include "navlib/records/GPSInfo.h"
#include "platform/kernel/Kernel.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/IStatusServices.h"
#include "ui/dialogs/CBaseDialog.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CGpsDialog : public CBaseDialog, public IGpsDialog {
public:
    static constexpr UINT kRefresh = WM_APP + 7391;
    static constexpr UINT kCloseId = 1;
    static constexpr UINT kSaveId = 2;

    explicit CGpsDialog(CWnd* parent, HINSTANCE textModule = nullptr);

    INT_PTR DoModal() override { return CBaseDialog::DoModal(); }
    // Any thread: copies the record and asks the dialog's thread to show it.
    void SetGpsInfo(const GPSInfo& info) override;
    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    // "hh:mm:ss" of the fix's UTC time of day in the zone, by the zone's daylight dates on
    // the fix's date (the device's date when the record has none).
    static std::wstring LocalFixTime(const GPSInfo& info, const TIME_ZONE_INFORMATION& zone);
    // Degrees, minutes and seconds with the hemisphere letter (positive or negative side
    // strictly inside the limit; none at 0 or the limit).
    static std::wstring FormatAngle(float value, float limit, const wchar_t* positive,
                                    const wchar_t* negative);
    // The format's first "%s" replaced by the text ("%%" reads "%"); nothing else is read.
    static std::wstring FormatText(const std::wstring& format, const std::wstring& text);

    // The named static, or null.
    CSkinStatic* Static(const std::wstring& name);
    CLinkedButton& CloseButton() { return close_; }
    CLinkedButton& SaveButton() { return save_; }
    GPSInfo GetGpsInfo();

protected:
    void OnModalLoopEnded() override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void OnSave();
    void Refresh();

private:
    // The window for the GPS thread's posts: set once the controls exist, cleared when the
    // dialog ends.
    std::atomic<HWND> window_ = nullptr;
    // The device zone as the driver chose it in the preferences ([TimeZone]).
    TIME_ZONE_INFORMATION Zone() const;

    // First, so that it goes last.
    CountedCriticalSection lock_;
    std::vector<std::unique_ptr<CSkinStatic>> statics_;
    CLinkedButton close_{L"close"};
    CLinkedButton save_{L"save"};
    std::wstring streetFormat_;
    std::wstring cityFormat_;
    std::wstring countryFormat_;
    GPSInfo info_;
};
