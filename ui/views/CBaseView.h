#pragma once
// The base of every task view: the title and the five title-bar controls (back, mainmenu,
// gps, tmc, battery), which exist once in the program and move to the view the frame
// shows; a registry of the view's buttons by name, along whose neighbour links the arrow
// keys move the focus; the default handling of every hardware key; the look read from the
// common title-bar file "DefaultLtTMC.ini" and the view's own layout file, with its
// background; and the way back to the map or to the previous screen. Views that are not
// built yet show their name on a plain background.

#include "navlib/NavLibCore.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "ui/controls/CBatteryStatusButton.h"
#include "ui/controls/CGpsStatusButton.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CTmcStatusButton.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/shell/ShellViewClasses.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CMainFrame;
class CSkinStyle;
class CStrVanDoc;
class IRouteTarget;
class RoutingOptionsSection;

class CBaseView : public CView, public IShellView {
    DECLARE_DYNAMIC(CBaseView)

public:
    // The title-bar controls and their control ids.
    struct StatusControls {
        CLinkedButton back{L"back"};
        CLinkedButton mainmenu{L"mainmenu"};
        CGpsStatusButton gps{L"gps"};
        CTmcStatusButton tmc{L"tmc"};
        CBatteryStatusButton battery{L"battery"};
    };
    static constexpr UINT kBackId = 2;
    static constexpr UINT kMainMenuId = 3;
    static constexpr UINT kGpsId = 4;
    static constexpr UINT kTmcId = 5;
    static constexpr UINT kBatteryId = 9;
    static constexpr UINT kDestinationQuestion = 297;
    static constexpr const wchar_t* kCommonLayoutFile = L"DefaultLtTMC.ini";

    ~CBaseView() override;

    // The five controls of the program.
    static StatusControls& Status();
    static void SetSkinStyle(CSkinStyle* style);
    static CSkinStyle* GetSkinStyle();
    // Registers every view class with the main frame.
    static void RegisterViewClasses();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    virtual CLinkedButton* GetFocusedButton();
    void OnHotKeyUp() override;
    void OnHotKeyDown() override;
    void OnHotKeyRight() override;
    void OnHotKeyLeft() override;
    void OnHotKeyReturn() override;
    void OnHotKeyBack() override;
    void OnHotKeySettings() override;
    // While navigation runs the driver is asked first (text 297, Yes and No); only Yes
    // stops it and goes on to the targets view.
    void OnHotKeyDestination() override;
    // The document's volume one step up or down.
    void OnHotKeyLouder() override;
    void OnHotKeyQuieter() override;
    void ReturnToMap() override;
    virtual void ReturnToMapReset();
    virtual void GoBack();
    virtual void ToggleFrameMode();
    virtual void EnableControls(bool enable);
    virtual void Refresh() {}
    virtual void OnSkinChanged();
    virtual void ApplySkin();
    virtual void LoadBackground();
    virtual void OnLanguageChanged(HINSTANCE module) { (void)module; }
    virtual void OnActivating() {}
    virtual void OnDeactivating() {}
    void Activate(bool active) override;
    virtual void SaveFocus();
    virtual void RestoreFocus();
    virtual void OnMapClosing() {}
    virtual void OnMapOpened() {}
    virtual void OnExternalTarget() {}

    // --- Route calculation ---
    static constexpr UINT kWaitForGpsText = 234;
    static constexpr UINT kNoStoredTargetText = 104;
    static constexpr UINT kUnknownFailureText = 100;
    static constexpr UINT kNoAddressText = 44;
    static constexpr int kRouteCalculated = 8;
    // The route along the document's route manager's targets, with the view's controls
    // disabled. With navigate: waits for a valid fix first (the driver may give up: 0),
    // starts the guidance and, on success, shows the map. A failure other than 0 is told
    // in a message box and resets the targets' route results. Answers the route result
    // code (8 calculated, 0 nothing).
    virtual int CalculateRoute(bool navigate);
    // The options become the document's options in effect and the routing manager's.
    virtual void ApplyRoutingOptions(const RoutingOptionsSection& options);
    // The target becomes the route's only target, the selected and a recent one; true when
    // the guidance to it started.
    bool CalculateRouteToSelectedTarget(const vexo::IntfPtr<TargetImpl>& target) override;
    // The stored target looked up in the map data, then as CalculateRouteToSelectedTarget.
    virtual bool NavigateToStoredTarget(const vexo::IntfPtr<StoredTargetRecord>& stored);
    // The text of a failing route result code, with or without a failing target reported.
    static UINT RouteFailureText(int result, bool withTarget);
    // The advice mode of a preference index (5 and 6 their own) in metric or other units.
    static int AdviceModeFor(int preferenceIndex, bool metres);

    void AttachStatusControls() override;
    void CreateStatusControls();
    void SaveStatusControlLinks();
    void RestoreStatusControlLinks();
    // A name already registered keeps its first button (a message box says so).
    void RegisterButton(CSkinButton* button);
    void UnregisterButton(CSkinButton* button);
    // The button the focus moves to along the links; hidden and disabled buttons are
    // skipped, at most ten of them after the direct neighbour.
    CLinkedButton* FindNeighbourButton(CLinkedButton* button, int direction, int depth);
    void SetBackground(const SkinBitmapPtr& background);
    CStrVanDoc* GetDocument() const;

    bool IsActive() const { return active_; }
    const SkinBitmapPtr& GetBackground() const { return background_; }
    const std::map<std::wstring, CSkinButton*>& GetButtons() const { return buttons_; }
    const std::wstring& GetLayoutFile() const { return layoutFile_; }
    CSkinStatic& GetTitle() { return title_; }
    const NavLibCorePtr& GetNavLibCore() const { return core_; }

protected:
    CBaseView();
    // While the guidance runs the driver is asked (text 297, Yes and No); only Yes stops it.
    // False when the driver keeps it.
    bool ConfirmNavigationStop();
    // CalculateRouteToSelectedTarget once the driver has let the guidance stop.
    bool NavigateToTarget(const vexo::IntfPtr<TargetImpl>& target);
    // The message box of a failed calculation.
    void ShowRouteFailure(int result, IRouteTarget* failedTarget);
    // A chosen destination by the document's destination-entry purpose: 0 the route options,
    // 1 appended to the route and the route manager shown, 2 the preferences (the home
    // address), 3 inserted as the next stop, the route calculated and driven (the guidance
    // stops when either fails); another purpose does nothing.
    void StartTargetByPurpose(const vexo::IntfPtr<TargetImpl>& target);
    // The destination shown on the map view in its place-showing mode with the document's
    // route, the map display request set; kind as MapControlImpl::showTarget takes it.
    void ShowTargetOnMap(const vexo::IntfPtr<TargetImpl>& target, std::int32_t kind);
    void OnDraw(CDC* dc) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Stretches the background over the client area; false (nothing painted) without one.
    bool OnEraseBkgnd(HDC dc);
    static CMainFrame* GetFrame();

    std::wstring layoutFile_;           // the view's own; empty: none
    std::vector<CSkinButton*> pending_; // the view's buttons, registered at set-up
    CSkinStatic title_{L"title"};

private:
    // CalculateRoute inside the frame's modal wait.
    int CalculateRouteInWait(bool navigate);
    void MoveFocus(int direction);

    std::map<std::wstring, CSkinButton*> buttons_;
    // Neighbour links of gps, tmc, mainmenu, battery, back, as this view left them.
    std::vector<std::wstring> savedLinks_[5];
    HWND savedFocus_ = nullptr;
    NavLibCorePtr core_;
    SkinBitmapPtr background_;
    bool active_ = false;
    // The frame whose command-line hand-over reaches OnExternalTarget, and the connection.
    CMainFrame* commandLineFrame_ = nullptr;
    int commandLineConnection_ = 0;
};
