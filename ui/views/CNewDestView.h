#pragma once
// The small menu the main menu opens for a new destination: drive home, enter a new
// destination (the destination menu) or work on the route of several stops.

#include "ui/views/CBaseView.h"

class CNewDestView : public CBaseView {
    DECLARE_DYNCREATE(CNewDestView)

public:
    static constexpr UINT kRouteId = 1019;
    static constexpr UINT kHomeId = 1096;
    static constexpr UINT kNavigationId = 1126;
    static constexpr UINT kTitleText = 751;
    static constexpr UINT kNoHomeText = 103;
    static constexpr const wchar_t* kLayout = L"destviewlt.ini";

    CNewDestView();

    void OnInitialUpdate() override;
    void OnLanguageChanged(HINSTANCE module) override;

    CLinkedButton& HomeButton() { return home_; }
    CLinkedButton& NavigationButton() { return navigation_; }
    CLinkedButton& RouteButton() { return route_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnHome();

    CLinkedButton home_{L"home"};
    CLinkedButton navigation_{L"navigation"};
    CLinkedButton route_{L"route"};
};
