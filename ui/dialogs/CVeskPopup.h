#pragma once
// The base of the full-screen popups with the program's title bar: a button back to the
// map ("mainmenu"), a back button ("back"), the title and the GPS, TMC and battery controls,
// laid out from "VeskPopuplt.ini" whatever the popup's own layout file holds. The title-bar
// buttons are not in the key navigation.

#include "ui/controls/CBatteryStatusButton.h"
#include "ui/controls/CGpsStatusButton.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CTmcStatusButton.h"
#include "ui/dialogs/CBaseDialog.h"

class CVeskPopup : public CBaseDialog {
public:
    static constexpr UINT kMainMenuId = 1338;
    static constexpr UINT kBackId = 1339;
    static constexpr UINT kBatteryId = 1340;
    static constexpr UINT kTmcId = 1341;
    static constexpr UINT kGpsId = 1342;
    static constexpr const wchar_t* kTitleBarLayout = L"VeskPopuplt.ini";

    explicit CVeskPopup(CWnd* parent);
    ~CVeskPopup() override;

    void CreateControls() override;
    void ApplyLayout() override;
    void ApplyColors() override;
    virtual void SetTitle(const std::wstring& text);
    // Closes the popup (IDCANCEL) and shows the map in follow mode, history cleared.
    virtual void OnMainMenu();
    virtual void OnBack();

    CLinkedButton& MainMenuButton() { return mainMenu_; }
    CLinkedButton& BackButton() { return back_; }
    CSkinStatic& Title() { return title_; }

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Draws what the popup draws itself (the title; subclasses add their texts).
    virtual void Paint(HDC dc);

    CLinkedButton mainMenu_{L"mainmenu"};
    CLinkedButton back_{L"back"};
    CSkinStatic title_{L"title"};
    CGpsStatusButton gps_{L"gps"};
    CTmcStatusButton tmc_{L"tmc"};
    CBatteryStatusButton battery_{L"battery"};
};
