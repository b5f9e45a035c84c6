#pragma once
// The GPS control of the title bars: its status shows the fix state, at the first fix it
// sets the device clock from the receiver's UTC date and time, and a tap opens the GPS
// dialog (or a message box without a fix). It also follows the TMC status to switch between
// its normal pictures and wider ones that take the place of a hidden TMC control.
//
// The clock is set only from a valid fix whose date and time are a real moment inside
// kMinClockYear to kMaxClockYear: a receiver that reports no date (the "000000" texts) or
// an impossible one never moves the clock.

#include "ui/controls/CStatusButton.h"
#include "ui/controls/IStatusServices.h"

#include <atomic>
#include <functional>
#include <vector>

class CGpsStatusButton : public CStatusButton {
public:
    static constexpr UINT kGpsStatusChanged = WM_USER + 19;
    static constexpr UINT kNarrowChanged = WM_USER + 20;
    static constexpr UINT kNoDataText = 99;
    static constexpr UINT kNoFixText = 102;
    static constexpr WORD kMinClockYear = 2020;
    static constexpr WORD kMaxClockYear = 2099;

    explicit CGpsStatusButton(const std::wstring& name);
    ~CGpsStatusButton() override;

    // Subscribes to the GPS and TMC managers' status events and takes the current TMC
    // status as the narrow state.
    void Connect();
    void Disconnect();
    void ReadLayout(const std::wstring& layoutFile) override;
    // Non-zero: the normal pictures at the layout rectangle; zero: the wide pictures, the
    // window growing to the left from the layout's right edge.
    void SetNarrow(int value);
    int GetNarrow() const { return narrow_; }

    // On the GPS manager's thread.
    void OnGpsEvent(const GPSInfo& info);
    // On the TMC manager's thread.
    void OnTmcEvent(const TMCStatus& status);

    // A date and time the clock may be set to.
    static bool IsPlausibleClock(const SYSTEMTIME& time);

    // Fired around the GPS dialog; they carry nothing.
    std::vector<std::function<void()>> beforeDialog;
    std::vector<std::function<void()>> afterDialog;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClicked() override;

private:
    IGpsStatusSource* gps_ = nullptr;
    ITmcStatusSource* tmc_ = nullptr;
    int gpsSubscription_ = 0;
    int tmcSubscription_ = 0;
    std::atomic<bool> repaintNeeded_{true};
    std::atomic<int> lastGpsStatus_{0};
    std::atomic<int> narrow_{2};
    std::wstring picNormal_;
    std::wstring picDisabled_;
    std::wstring picPressed_;
    std::wstring picNormalWide_;
    std::wstring picDisabledWide_;
    std::wstring picPressedWide_;
};
