#pragma once
// The address of a place picked on the map with five actions for it: navigate there,
// points of interest nearby, store it, append it to the route, insert it into the route.
// The popup only reports the chosen action (after IDOK); the map view carries it out.

#include "navlib/TargetImpl.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/dialogs/CVeskPopup.h"

#include <cstdint>

class CVeskScrollPopup : public CVeskPopup {
public:
    // The buttons' control ids; 1 and 2 are also IDOK and IDCANCEL, routed to the buttons.
    static constexpr UINT kStartNavigationId = 1;
    static constexpr UINT kPoiNearId = 2;
    static constexpr UINT kStoreTargetId = 3;
    static constexpr UINT kAppendRouteId = 4;
    static constexpr UINT kInsertRouteId = 5;
    // The actions reported.
    static constexpr std::int32_t kNoAction = 0;
    static constexpr std::int32_t kNavigate = 1;
    static constexpr std::int32_t kPoiNear = 2;
    static constexpr std::int32_t kStore = 3;
    static constexpr std::int32_t kAppend = 4;
    static constexpr std::int32_t kInsert = 5;
    static constexpr std::int32_t kChooseHome = 6;
    // The destination-entry purpose of choosing the home address.
    static constexpr std::int32_t kHomePurpose = 2;
    static constexpr UINT kTitleText = 750;
    static constexpr UINT kNavigateText = 136;
    static constexpr UINT kHomeText = 812;
    static constexpr UINT kPoiNearText = 135;
    static constexpr UINT kAppendText = 132;
    static constexpr UINT kInsertText = 134;
    static constexpr const wchar_t* kLayout = L"veskscrollpopuplt.ini";

    explicit CVeskScrollPopup(CWnd* parent);

    // Shows the first three lines of the target's address; the popup keeps a clone.
    void SetAddress(TargetHandle target);
    // The action chosen; 0 unless the popup ended with IDOK.
    std::int32_t GetAction() const { return action_; }

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;

    virtual void OnStartNavigation();
    virtual void OnPoiNear();
    virtual void OnStoreTarget();
    virtual void OnAppendRoute();
    virtual void OnInsertRoute();

    CSkinStatic& Address() { return address_; }
    CLinkedButton& StartNavigationButton() { return startNavigation_; }
    CLinkedButton& PoiNearButton() { return poiNear_; }
    CLinkedButton& StoreTargetButton() { return storeTarget_; }
    CLinkedButton& AppendRouteButton() { return appendRoute_; }
    CLinkedButton& InsertRouteButton() { return insertRoute_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc) override;

private:
    bool ChoosesHome() const;
    void Choose(std::int32_t action);

    CSkinStatic address_{L"adressstatic"};
    CLinkedButton startNavigation_{L"startnavigation"};
    CLinkedButton poiNear_{L"poinear"};
    CLinkedButton storeTarget_{L"storetarget"};
    CLinkedButton appendRoute_{L"appendroute"};
    CLinkedButton insertRoute_{L"insertroute"};
    TargetHandle target_;
    std::int32_t action_ = kNoAction;
};
