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
#include "ui/controls/CBatteryStatusButton.h"
#include "ui/controls/CGpsStatusButton.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CTmcStatusButton.h"
#include "ui/controls/SkinBitmap.h"
#include "ui/shell/ShellViewClasses.h"

#include <map>
#include <string>
#include <vector>

class CMainFrame;
class CSkinStyle;
class CStrVanDoc;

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
    void OnDraw(CDC* dc) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Stretches the background over the client area; false (nothing painted) without one.
    bool OnEraseBkgnd(HDC dc);
    static CMainFrame* GetFrame();
    // The name the placeholder shows.
    virtual const wchar_t* Caption() const = 0;

    std::wstring layoutFile_;           // the view's own; empty: none
    std::vector<CSkinButton*> pending_; // the view's buttons, registered at set-up
    CSkinStatic title_{L"title"};

private:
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
