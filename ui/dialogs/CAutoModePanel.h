#pragma once
// The settings panel of the map's automatic behaviour: the 2D map's automatic zoom (three
// speed tables or off, chosen from a list popup), the 3D map's automatic zoom (on or off),
// the map mode (2D or 3D) and north up on the 2D map, edited on a copy of [automode].
// It sits with the dialogs because it opens a list popup.

#include "ui/controls/CSplitButton.h"
#include "ui/shell/AutomodeSection.h"
#include "ui/views/CSettingsPanel.h"

class CAutoModePanel : public CSettingsPanel {
public:
    static constexpr UINT kModeId = 1200;
    static constexpr UINT kAutozoom3DId = 1201;
    static constexpr UINT kAutozoom2DId = 1202;
    static constexpr UINT kNorthId = 1203;

    CAutoModePanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner,
                   AutomodeSection* document);
    ~CAutoModePanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"mode"; }
    std::wstring GetLastRowName() override { return L"north"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return document_; }

    const AutomodeSection& GetCopy() const { return copy_; }
    CSplitButton& Row(UINT id);

private:
    void ToggleMode();
    void ToggleAutozoom3D();
    void ChooseAutozoom2D();

    CSplitButton autozoom2D_{L"autozoom2D"};
    CSplitButton autozoom3D_{L"autozoom3D"};
    CSplitButton mode_{L"mode"};
    CSplitButton north_{L"north"};
    std::wstring off_, on_, highZoom_, medZoom_, lowZoom_, map2D_, map3D_;
    AutomodeSection* document_;
    AutomodeSection copy_;
};
