#pragma once
// The settings panel of the ambient light sensor's sensitivity (Sense of [Display], 1 to
// 3): one row whose list popup offers the three levels, and a warning text. Applying a new
// sensitivity sets the backlight of the current day or night state at once.

#include "ui/controls/CSkinStatic.h"
#include "ui/controls/CSplitButton.h"
#include "ui/shell/DisplaySection.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;

class CLightSensorPanel : public CSettingsPanel {
public:
    static constexpr UINT kSenseId = 1201;

    CLightSensorPanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CLightSensorPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"sense"; }
    std::wstring GetLastRowName() override { return L"sense"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return section_; }

    const DisplaySection& GetCopy() const { return copy_; }
    const CSplitButton& Row() const { return sense_; }
    const CSkinStatic& Warning() const { return warning_; }

private:
    void ChooseSensitivity();
    // The backlight level of the map's current day or night style, from the copy.
    void ApplyBacklight();

    CSplitButton sense_{L"sense"};
    CSkinStatic warning_{L"warning"};
    // The texts of levels 1, 2 and 3.
    std::wstring levels_[3];
    CStrVanDoc* document_;
    DisplaySection* section_;
    DisplaySection copy_;
};
