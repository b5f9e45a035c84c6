#pragma once
// Holds the driver while there is no valid fix and ends by itself (IDOK) at the first one;
// "cancel_button", the Back key or a cancel from outside end it with IDCANCEL. The caller
// connects OnGpsInfo to the GPS manager's updates while the dialog runs.

#include "navlib/records/GPSInfo.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/dialogs/CBaseDialog.h"

#include <atomic>

class CWaitForGpsDialog : public CBaseDialog {
public:
    static constexpr UINT kFixArrived = WM_USER + 11;
    static constexpr UINT kCancelId = 1;

    // The text is string textId of the language library.
    CWaitForGpsDialog(CWnd* parent, UINT textId, HINSTANCE textModule = nullptr);

    // Any thread: the first valid fix posts the closing message, once.
    void OnGpsInfo(const GPSInfo& info);
    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    CSkinStatic& Text() { return text_; }
    CLinkedButton& CancelButton() { return cancel_; }

protected:
    void OnModalLoopEnded() override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The window for the GPS thread's posts: set once the controls exist, cleared when the
    // dialog ends.
    std::atomic<HWND> window_ = nullptr;
    CSkinStatic text_{L"text_static"};
    CLinkedButton cancel_{L"cancel_button"};
    UINT textId_;
    std::atomic<int> fixSeen_ = 0;
};
