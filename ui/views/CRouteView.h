#pragma once
// The route menu: the whole route on the map, blocking the road ahead for a chosen distance
// (and lifting the block), a simulated drive along the calculated route, on to the next stop
// of a route of several stops, and the options of the running navigation.

#include "ui/views/CBaseView.h"

#include <cstdint>

class CRouteView : public CBaseView {
    DECLARE_DYNCREATE(CRouteView)

public:
    static constexpr UINT kShowRouteId = 1127;
    static constexpr UINT kBlockId = 1128;
    static constexpr UINT kSimId = 1129;
    static constexpr UINT kNextTargetId = 1020;
    static constexpr UINT kRouteOptionsId = 1021;
    static constexpr UINT kTitleText = 753;
    static constexpr UINT kBlockProgressText = 200;
    static constexpr const wchar_t* kLayout = L"routeviewlt.ini";

    CRouteView();

    void OnInitialUpdate() override;
    void Activate(bool active) override;
    void OnLanguageChanged(HINSTANCE module) override;

    virtual void OnShowRoute();
    // Blocks the road ahead for the distance chosen in the block popup, or lifts the block
    // this view set; then shows the map.
    virtual void OnBlock();
    virtual void OnSim();
    virtual void OnNextTarget();
    virtual void OnRouteOptions();

    bool IsRoadBlocked() const { return roadBlocked_ != 0; }
    CLinkedButton& ShowRouteButton() { return showRoute_; }
    CLinkedButton& BlockButton() { return block_; }
    CLinkedButton& SimButton() { return sim_; }
    CLinkedButton& NextTargetButton() { return nextTarget_; }
    CLinkedButton& RouteOptionsButton() { return routeOptions_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Set while a block set from this view is in force; kept for the program's life.
    std::uint8_t roadBlocked_ = 0;
    CLinkedButton showRoute_{L"showroute"};
    CLinkedButton block_{L"block"};
    CLinkedButton sim_{L"sim"};
    CLinkedButton nextTarget_{L"nexttarget"};
    CLinkedButton routeOptions_{L"routeoptions"};
};
