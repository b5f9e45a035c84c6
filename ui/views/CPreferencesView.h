#pragma once
// The settings screen: one object of every settings panel, one of them shown at a time in
// the client area. The panel list opens on every entry and on back; the apply button hands
// the shown panel's changes to the document; leaving a changed panel asks whether to apply.
// The panels are made through the registered PreferencesServices, which also shows the list.

#include "ui/controls/CLinkedButton.h"
#include "ui/views/CBaseView.h"
#include "ui/views/CSettingsPanel.h"
#include "ui/views/ISettingsPanelOwner.h"

#include <memory>
#include <string>
#include <vector>

class CPreferencesView : public CBaseView, public ISettingsPanelOwner {
    DECLARE_DYNCREATE(CPreferencesView)

public:
    static constexpr UINT kApplyId = 1051;
    static constexpr UINT kFirstPanelCommand = 1200;
    static constexpr UINT kLastPanelCommand = 1209;
    static constexpr UINT kListTitleText = 757;
    static constexpr UINT kApplyQuestion = 771;
    static constexpr int kListRows = 4;
    static constexpr const wchar_t* kLayoutFile = L"preferencesviewlt.ini";
    static constexpr const wchar_t* kListLayoutFile = L"VeskListPopupSettingslt.ini";
    static constexpr const wchar_t* kMapSelectPanel = L"mapselectpanelt.ini";
    static constexpr const wchar_t* kHomePanel = L"homepanelt.ini";
    // The document's map-display request that opens the map selection, and the destination
    // purpose of choosing the home address.
    static constexpr int kMapSelectionRequest = 3;
    static constexpr int kHomePurpose = 2;

    CPreferencesView();
    ~CPreferencesView() override;

    // Builds the panels once: the developer panel only with [StrVan] dvpmode set then.
    void OnInitialUpdate() override;
    void Activate(bool active) override;

    CWnd* GetPanelWindow() override { return this; }
    void SetPanelChanged(bool changed) override;
    bool IsPanelChanged() const override { return changed_; }

    // Shows the panel with its rows registered for the arrow keys; an index outside the
    // panels (or of a panel that could not be made) does nothing.
    void SelectPanel(int index);
    void HidePanel(int index);
    // The apply button: the shown panel's changes to the document, hint 5.
    void ApplyCurrentPanel();
    void OnPanelCommand(UINT id);
    // Back: asks about a pending change, then opens the panel list; cancelling the list
    // leaves the view through the back history.
    void GoBack() override;
    void ReturnToMapReset() override;
    void Refresh() override;
    void OnHotKeyLouder() override;
    void OnHotKeyQuieter() override;
    void OnSkinChanged() override;
    void ApplySkin() override;
    void OnLanguageChanged(HINSTANCE module) override;

    // The panel at each index of the table (null where none could be made).
    const std::vector<std::unique_ptr<CSettingsPanel>>& GetPanels() const { return panels_; }
    int GetCurrent() const { return current_; }
    bool IsChanged() const { return changed_; }
    CLinkedButton& GetApplyButton() { return applyButton_; }

protected:
    void OnDraw(CDC* dc) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    const wchar_t* Caption() const override { return L"Preferences"; }

private:
    CSettingsPanel* Panel(int index) const;
    // The first panel whose layout file contains the name; the panel count when none does.
    int FindPanel(const std::wstring& name) const;
    void ConfirmPendingChanges();
    void ShowPanelList();

    std::vector<std::unique_ptr<CSettingsPanel>> panels_;
    int current_ = 0;
    bool changed_ = false;
    bool initialised_ = false;
    // Whether panel current_ is on the screen (not while the list is open).
    bool shown_ = false;
    std::wstring listTitle_;
    CLinkedButton applyButton_{L"save"};
};
