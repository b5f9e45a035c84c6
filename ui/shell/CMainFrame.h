#pragma once
// The program's only top-level window. It shows one task view at a time: each view class
// is made once, on first use, and kept; a back history of view classes lets the driver go
// back. It also takes the command line a second start hands over and closes the program
// in order, deferring a close that arrives before the map view has finished its set-up.

#include "framework/core/WorkerThread.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/shell/HardwareKeysSection.h"
#include "ui/shell/ShellViewClasses.h"

#include <functional>
#include <map>
#include <vector>

class CStrVanDoc;

// Private messages of the frame.
constexpr UINT WM_FRAME_BRINGTOFRONT = WM_USER + 1;
constexpr UINT WM_FRAME_CLOSE = WM_USER + 3;
constexpr UINT WM_FRAME_CLEARCACHES = WM_USER - 1;
constexpr UINT WM_FRAME_HOME = 0x8458;
// A device event of the "GID1:" driver: the driver goes back to the map.
constexpr UINT WM_FRAME_DEVICEEVENT = 0x82F7;
// The main menu view's command that shows the nearby points of interest.
constexpr UINT kMainMenuNearbyCommand = 1096;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    // Reads the hardware keys of "prefs.ini" in the user configuration folder, once.
    CMainFrame();
    ~CMainFrame() override;

    // The one switching operation; see the Show operations.
    void SwitchView(CRuntimeClass* viewClass, bool record, bool historyMode);
    bool GoBack();
    bool IsHistoryEmpty() const { return history_.empty(); }
    const std::vector<CRuntimeClass*>& History() const { return history_; }

    void ShowMainMenuView(bool historyMode);
    void ShowTargetView(bool historyMode);
    void ShowRouteManagerView(bool historyMode);
    void ShowRouteView(bool historyMode);
    void ShowNewDestView(bool historyMode);
    void ShowAdressView(bool historyMode);
    void ShowRouteOptionsView(bool historyMode);
    void ShowPOIMainView(bool historyMode);
    void ShowPOINationalView(bool historyMode);
    void ShowPOINearestView(bool historyMode);
    void ShowPOIOtherView(bool historyMode);
    void ShowPreferencesView(bool historyMode);
    void ShowMapView(bool historyMode, bool clearHistory);

    CView* GetMapView();
    HWND GetMainMenuViewWindow() const;
    // Views made so far (one per class).
    std::size_t CachedViewCount() const { return cache_.size(); }

    virtual bool BringToFront();
    void ToggleMode() { BringToFront(); }

    void SetDocument(CStrVanDoc* document) { document_ = document; }
    CStrVanDoc* GetDocument() const { return document_; }

    // Set by the map view once its first set-up is done; a close that came before is
    // then carried out (the map view posts WM_CLOSE when it finds IsClosePending).
    void SetStartupComplete() { startupComplete_ = true; }
    bool IsStartupComplete() const { return startupComplete_; }
    bool IsClosePending() const { return closePending_; }
    bool IsClosing() const { return closing_; }
    // A modal loop runs (every dialog's, and a view's operation that waits in dialogs): a
    // close meanwhile closes the dialogs and is carried out once the last wait has ended, so
    // no window goes while a loop or an operation over it runs.
    void BeginModalWait() { ++modalWaits_; }
    void EndModalWait();

    // The command-line notifier: every open dialog connects and closes itself when a
    // handed-over command line arrives. Answers the connection's id.
    int ConnectCommandLine(std::function<void(int)> handler);
    void DisconnectCommandLine(int id);

    // Hardware keys are hot keys of the frame while it is the active window: the five
    // navigation keys under 0xBFFF minus their code unless the table names that code, every
    // code of the table under the code itself (with MOD_KEYUP unless it is 13 or 37 to 40).
    void RegisterHardwareKeys();
    void UnregisterHardwareKeys();
    // The key table (name to virtual-key code) the dialogs take over while they are shown.
    const std::map<std::wstring, int>& GetHardwareKeys() const { return hardwareKeys_.codes; }
    static int FixedHotKeyId(int virtualKey) { return 0xBFFF - virtualKey; }

    // Waits on the opened "GID1:" device and posts WM_FRAME_DEVICEEVENT for each event. A
    // failing driver is asked again after a pause; after kMaxDeviceFailures failures in a
    // row the thread ends.
    static DWORD WINAPI DeviceEventThread(LPVOID frame);
    static constexpr int kMaxDeviceFailures = 10;
    static constexpr DWORD kDeviceRetryMs = 100;
    // Whether the device event thread runs.
    bool IsDeviceEventThreadRunning() const;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnClose() override;

private:
    void ShowView(ShellView view, bool historyMode);
    LRESULT OnHotKey(WPARAM id, LPARAM modifiers);
    LRESULT OnDeviceEvent();
    void StartDeviceEventThread();
    void StopDeviceEventThread();
    bool OnCopyData(const COPYDATASTRUCT* data);
    bool IsActive(ShellView view) const;

    std::map<CRuntimeClass*, CView*> cache_;
    std::vector<CRuntimeClass*> history_;
    CStrVanDoc* document_ = nullptr;
    std::map<int, std::function<void(int)>> commandLineHandlers_;
    int nextHandler_ = 1;
    bool startupComplete_ = false;
    bool closePending_ = false;
    bool closing_ = false;
    int modalWaits_ = 0;
    HardwareKeysSection hardwareKeys_;
    WorkerThread deviceThread_;
    HANDLE device_ = INVALID_HANDLE_VALUE; // the thread's, until it ends
};
