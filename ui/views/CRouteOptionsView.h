#pragma once
// The last screen before a route is calculated: the driver sees and changes the travel
// profile, the route type and whether motorways, ferries and toll roads may be used, then
// starts. What start does follows the document's route-planning flag: navigation to the
// selected target (0), along the route's stops (1), new options for the running guidance
// (2), or the route's calculation alone (3). The options are a working copy, refilled on
// every activation; they reach the routing manager only through start.

#include "framework/core/ConnectionList.h"
#include "navlib/RoutingImpl.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSplitButton.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/views/CBaseView.h"

#include <string>

class CRouteOptionsView : public CBaseView {
    DECLARE_DYNCREATE(CRouteOptionsView)

public:
    static constexpr UINT kTemplateId = 127;
    static constexpr UINT kProfileId = 1124;
    static constexpr UINT kRouteTypeId = 1080;
    static constexpr UINT kHighwayId = 1084;
    static constexpr UINT kFerryId = 1085;
    static constexpr UINT kTollId = 1086;
    static constexpr UINT kStartId = 1052;
    static constexpr const wchar_t* kLayoutFile = L"routeoptionsviewlt.ini";
    // The bicycle, walk and the profile behind them: route type 3, no motorways.
    static constexpr int kFirstSlowProfile = 5;
    static constexpr int kLastSlowProfile = 7;

    CRouteOptionsView();
    ~CRouteOptionsView() override;

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void Refresh() override;
    void OnActivating() override;
    void OnDeactivating() override;
    void OnLanguageChanged(HINSTANCE module) override;
    void GoBack() override;

    void OnProfile();
    void OnRouteType();
    void OnHighway();
    void OnFerry();
    void OnToll();
    void OnStart();
    // The routing manager's routing event: a mode or factor changed.
    void OnRoutingOptionsChanged();

    RoutingOptionsSection& Options() { return options_; }
    bool OptionsChanged() const { return optionsChanged_ != 0; }
    CSplitButton& ProfileButton() { return profile_; }
    CSplitButton& RouteTypeButton() { return routeType_; }
    CSplitButton& HighwayButton() { return highway_; }
    CSplitButton& FerryButton() { return ferry_; }
    CSplitButton& TollButton() { return toll_; }
    CLinkedButton& StartButton() { return start_; }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    const wchar_t* Caption() const override { return L"Route options"; }

private:
    vexo::IntfPtr<RoutingImpl> Routing();
    void Disconnect();
    // The map shows no route until the new one is calculated.
    void ResetRouteDisplay();
    static void Toggle(float& preference);
    std::wstring RouteTypeName(int type) const;

    vexo::ConnectionList connections_;
    RoutingOptionsSection options_;
    std::wstring yes_;
    std::wstring no_;
    std::wstring routeTypeNames_[3];
    std::uint8_t optionsChanged_ = 0;
    const float slowProfileHighway_ = 0.0f;
    CSplitButton profile_{L"profile"};
    CSplitButton routeType_{L"routetype"};
    CSplitButton highway_{L"highway"};
    CSplitButton ferry_{L"ferry"};
    CSplitButton toll_{L"toll"};
    CLinkedButton start_{L"startnavi"};
    // The routing manager whose event is connected, while it is.
    vexo::IntfPtr<RoutingImpl> connected_;
};
