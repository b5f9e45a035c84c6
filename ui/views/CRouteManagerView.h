#pragma once
// The screen on which the driver builds a route of several stops: the stops of the
// document's route manager as a short list around the selected one (shown on a large
// summary button with its leg), buttons to add, move and delete stops, to store the route
// under a name and load a stored one ("<name>.rte" in the "Routes" folder of the user's
// configuration), and to go on to calculation or navigation.
//
// A typed route name is a bare file name: one holding a path separator, "..", ":", a
// control character or one of < > " | ? * is refused, so that no route file is written,
// renamed or asked about outside "Routes".

#include "framework/core/ConnectionList.h"
#include "navlib/RouteManagerImpl.h"
#include "ui/views/CBaseView.h"
#include "ui/views/CRouteSummaryButton.h"
#include "ui/views/PopupListItem.h"

#include <cstdint>
#include <string>

class CRouteManagerView : public CBaseView {
    DECLARE_DYNCREATE(CRouteManagerView)

public:
    static constexpr UINT kCenterId = 1072;
    static constexpr UINT kScrollUpId = 1093;
    static constexpr UINT kScrollDownId = 1094;
    static constexpr UINT kMoveUpId = 1095;
    static constexpr UINT kMoveDownId = 1096;
    static constexpr UINT kDeleteTargetId = 1092;
    static constexpr UINT kStartNaviId = 1052;
    static constexpr UINT kShowMapId = 1020;
    static constexpr UINT kSaveRouteId = 1090;
    static constexpr UINT kNewTargetId = 1088;
    static constexpr UINT kLoadRouteId = 1089;
    static constexpr UINT kCalcRouteId = 1091;
    // Language texts.
    static constexpr UINT kDistanceText = 29;
    static constexpr UINT kTimeText = 30;
    static constexpr UINT kUnknownText = 44;
    static constexpr UINT kNameText = 202;
    static constexpr UINT kOverwriteText = 203;  // "%s" the name
    static constexpr UINT kLoadFailedText = 279; // "%s" the stop not found
    static constexpr UINT kEmptyRouteText = 112;
    static constexpr UINT kNoRoutesText = 113;
    static constexpr UINT kTitleText = 754;
    static constexpr UINT kTooManyRoutesText = 791;
    static constexpr UINT kRefusedNameText = 851;
    static constexpr UINT kNotStoredText = 852;
    static constexpr std::size_t kMostRoutes = 50;
    static constexpr const wchar_t* kLayout = L"routemanagerviewlt.ini";

    CRouteManagerView();

    void OnInitialUpdate() override;
    void ApplySkin() override;
    void OnSkinChanged() override;
    void OnLanguageChanged(HINSTANCE module) override;
    void Activate(bool active) override;
    void GoBack() override;
    void Refresh() override;
    void OnMapClosing() override;
    // The stored route list popup's edit and delete.
    virtual void RenameStoredRoute(const PopupListItemPtr& entry);
    virtual void DeleteStoredRoute(const PopupListItemPtr& entry);

    virtual void OnScrollUp();
    virtual void OnScrollDown();
    virtual void OnMoveUp();
    virtual void OnMoveDown();
    virtual void OnDeleteTarget();
    virtual void OnNewTarget();
    virtual void OnShowMap();
    virtual void OnCalcRoute();
    virtual void OnStartNavi();
    virtual void OnSaveRoute();
    virtual void OnLoadRoute();

    // Whether the typed name may name a route file in the routes folder.
    static bool IsRouteName(const std::wstring& name);
    // GetUserConfigFolder + "Routes".
    static std::wstring RoutesFolder();

    std::int32_t GetSelectedIndex() const { return selected_; }
    CRouteSummaryButton& SummaryButton() { return center_; }
    CSkinStatic& SummaryText() { return routeSummary_; }
    CSkinStatic& Line(const std::wstring& name);
    CLinkedButton& Button(UINT id);
    vexo::ConnectionList& GetConnectionList() { return connections_; }

protected:
    void OnDraw(CDC* dc) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateTargetList();
    void UpdateRouteSummary();
    // "<number> <display text>" of stop index (0-based) with the number index + 1.
    std::wstring LineOf(std::int32_t index);
    std::int32_t Count();
    // Shows a message box of the language text; Refresh follows where the caller needs it.
    void Message(UINT textId);

    vexo::ConnectionList connections_;
    vexo::IntfPtr<RouteManagerImpl> routeManager_;
    CSkinStatic routeSummary_{L"routesummarystatic"};
    CSkinStatic dummy_{L"dummy"};
    std::wstring distanceLabel_;
    std::wstring timeLabel_;
    std::wstring unknownText_;
    std::wstring namePrompt_;
    std::wstring routesFolder_;
    CSkinStatic top2_{L"statictop2"};
    CSkinStatic top1_{L"statictop1"};
    CSkinStatic bottom2_{L"staticbottom2"};
    CSkinStatic bottom1_{L"staticbottom1"};
    CRouteSummaryButton center_{L"center"};
    CLinkedButton scrollUp_{L"scrollup"};
    CLinkedButton scrollDown_{L"scrolldown"};
    CLinkedButton moveUp_{L"moveup"};
    CLinkedButton moveDown_{L"movedown"};
    CLinkedButton deleteTarget_{L"deletetarget"};
    CLinkedButton startNavi_{L"startnavi"};
    CLinkedButton showMap_{L"showmap"};
    CLinkedButton saveRoute_{L"saveroute"};
    CLinkedButton newTarget_{L"newtarget"};
    CLinkedButton loadRoute_{L"loadroute"};
    CLinkedButton calcRoute_{L"calcroute"};
    std::int32_t selected_ = 0;
};
