#pragma once
// The menu of the three ways to look for a point of interest: nearest to the current
// position, anywhere in the country, or in another city. The "nearest" way needs a valid
// GPS fix, so its button follows the GPS state while the menu is shown: the GPS manager's
// reports arrive on its own thread, and the view posts their effect to itself.

#include "framework/core/ConnectionList.h"
#include "framework/core/IntfPtr.h"
#include "navlib/records/GPSInfo.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/views/CBaseView.h"

#include <atomic>

class GPSManagerImpl;

class CPOIMainView : public CBaseView {
    DECLARE_DYNCREATE(CPOIMainView)

public:
    static constexpr UINT kNearestId = 1099;
    static constexpr UINT kNationalId = 1100;
    static constexpr UINT kOtherId = 1101;
    static constexpr UINT kTitle = 807;
    // Posted by a GPS report: wParam 1 enables "nearest", 0 disables it.
    static constexpr UINT kGpsState = WM_APP + 2119;

    CPOIMainView();
    ~CPOIMainView() override;

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void Refresh() override;
    void OnActivating() override;
    void OnDeactivating() override;
    void OnLanguageChanged(HINSTANCE module) override;
    // A report of the GPS manager, on its thread: posts the GPS rule ("nearest" only with a
    // valid fix) to the view.
    void OnGpsInfo(const GPSInfo* info);

    vexo::ConnectionList& GetConnectionList() { return connections_; }
    CLinkedButton& NearestButton() { return nearest_; }
    CLinkedButton& NationalButton() { return national_; }
    CLinkedButton& OtherButton() { return other_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Disconnect();
    void ApplyGpsRule(bool validFix);

    CLinkedButton nearest_{L"nearest"};
    CLinkedButton national_{L"national"};
    CLinkedButton other_{L"other"};
    vexo::IntfPtr<GPSManagerImpl> gps_; // the manager connected to, while connected
    vexo::ConnectionList connections_;
};
