#pragma once
// The start screen of the menus: destination entry, the route, the settings, the points of
// interest nearby, the sound switched off and on, and a running navigation stopped. The
// nearby button follows the GPS status, which the GPS manager reports on its own thread;
// that report is posted to the view's thread, where the button is switched.

#include "framework/core/ConnectionList.h"
#include "navlib/records/GPSInfo.h"
#include "platform/kernel/Kernel.h"
#include "ui/views/CBaseView.h"

#include <functional>
#include <string>

class GPSManagerImpl;

class CMainMenuView : public CBaseView {
    DECLARE_DYNCREATE(CMainMenuView)

public:
    static constexpr UINT kTargetId = 1018;
    static constexpr UINT kRouteId = 1019;
    static constexpr UINT kConfigId = 1022;
    static constexpr UINT kExitId = 1024;
    static constexpr UINT kNearbyId = 1096;
    static constexpr UINT kStopNaviId = 1097;
    static constexpr UINT kMuteId = 1125;
    static constexpr UINT kTitleText = 749;
    static constexpr UINT kStopQuestion = 297;
    // The document posts it after a language change: the program ends.
    static constexpr UINT kExitMessage = WM_USER + 1;
    // The GPS report's enabling of the nearby button, posted to the view (wParam 1 enables).
    static constexpr UINT kGpsEnableMessage = WM_USER + 2;
    // How often the exit's close message is posted before the view gives up (the frame may
    // be gone, or its queue full).
    static constexpr int kExitPostAttempts = 10;
    static constexpr DWORD kExitRetryPauseMs = 10;
    static constexpr const wchar_t* kLayout = L"mainmenult.ini";

    // The system date (UTC) and the random numbers (0 to 32767) of the old-map check; the
    // random source is seeded with the tick count. Tests set their own; null restores them.
    using DateSource = std::function<SYSTEMTIME()>;
    using RandomSource = std::function<int(unsigned seed)>;
    static void SetDateSource(DateSource source);
    static void SetRandomSource(RandomSource source);

    CMainMenuView();
    ~CMainMenuView() override;

    void OnInitialUpdate() override;
    void ApplySkin() override;
    void LoadBackground() override;
    void OnLanguageChanged(HINSTANCE module) override;
    void OnActivating() override;
    void OnDeactivating() override;
    void Activate(bool active) override;
    void Refresh() override;
    // The GPS manager's report: the nearby button is enabled exactly with a valid fix.
    void OnGpsInfo(const GPSInfo* info);
    // Whether the old-map notice is to appear on this tap.
    bool IsMapDataOutdated();

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    CLinkedButton& TargetButton() { return target_; }
    CLinkedButton& RouteButton() { return route_; }
    CLinkedButton& ConfigButton() { return config_; }
    CLinkedButton& NearbyButton() { return nearby_; }
    CLinkedButton& MuteButton() { return mute_; }
    CLinkedButton& StopNaviButton() { return stopNavi_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnNewDestination();
    void StopNavigation();
    void OnMute();
    void OnExit();
    void ConnectGps();
    void DisconnectGps();

    std::wstring muteNormal_;
    std::wstring mutePressed_;
    std::wstring unmuteNormal_;
    std::wstring unmutePressed_;
    CLinkedButton target_{L"target"};
    CLinkedButton route_{L"route"};
    CLinkedButton config_{L"config"};
    CLinkedButton nearby_{L"nearby"};
    CLinkedButton mute_{L"mute"};
    CLinkedButton stopNavi_{L"stopnavi"};
    CButton exit_;
    // The view's thread and window, fixed before the GPS event is connected: the GPS
    // manager's thread reads them.
    DWORD thread_ = 0;
    HWND window_ = nullptr;
    vexo::IntfPtr<GPSManagerImpl> gps_; // while connected to its GPS event
    vexo::ConnectionList connections_;
};
