#pragma once
// The settings panel of the demonstration drive: "show" starts it at once, "autostart"
// switches [demomode] demomode, the map view's start of the demonstration after a while
// without input. The switch is edited on a working copy like every setting.

#include "ui/controls/CPopupButton.h"
#include "ui/controls/CSplitButton.h"
#include "ui/shell/DemomodeSection.h"
#include "ui/views/CSettingsPanel.h"

class CDemoPanel : public CSettingsPanel {
public:
    static constexpr UINT kShowId = 1200;
    static constexpr UINT kAutostartId = 1201;
    // Asked when "show" is pressed with a change not applied yet.
    static constexpr UINT kApplyQuestion = 771;

    CDemoPanel(ISettingsPanelOwner* owner, DemomodeSection* document);
    ~CDemoPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    // Stores the copy and then runs or stops the map view's timer as the stored value says,
    // whether or not anything changed.
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"show"; }
    std::wstring GetLastRowName() override { return L"show"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return document_; }

    // A change pending is applied or dropped as the driver answers, then the demonstration
    // starts.
    void StartDemoNow();

    const DemomodeSection& GetCopy() const { return copy_; }
    const CPopupButton& ShowButton() const { return show_; }
    const CSplitButton& AutostartRow() const { return autostart_; }

private:
    CPopupButton show_{L"show"};
    CSplitButton autostart_{L"autostart"};
    DemomodeSection* document_;
    DemomodeSection copy_;
};
