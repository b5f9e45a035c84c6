#pragma once
// The TMC control of the title bars: hidden while TMC is off, greyed without a station,
// highlighted while receiving; a tap opens the TMC dialog (or a message box while off).

#include "ui/controls/CStatusButton.h"
#include "ui/controls/IStatusServices.h"

#include <atomic>
#include <mutex>

class CTmcStatusButton : public CStatusButton {
public:
    static constexpr UINT kTmcStatusChanged = WM_USER + 18;
    static constexpr UINT kTmcOffText = 254;

    explicit CTmcStatusButton(const std::wstring& name);
    ~CTmcStatusButton() override;

    // Subscribes to the TMC manager's status event and takes its current status.
    void Connect();
    void Disconnect();
    // Whether the control may be shown at all; when allowed it shows while TMC is on.
    void Show(bool allowed);

    // On the TMC manager's thread.
    void OnTmcEvent(const TMCStatus& status);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClicked() override;

private:
    ITmcStatusSource* tmc_ = nullptr;
    int subscription_ = 0;
    std::atomic<bool> repaintNeeded_{true};
    bool showAllowed_ = true;
    std::mutex lastLock_;
    TMCStatus last_;
};
