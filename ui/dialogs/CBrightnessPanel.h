#pragma once
// The settings panel of the backlight: the day and night levels (1 to 8), previewed on the
// device while the driver scrolls through them, and whether backlight and map style follow
// the day, the night or the light sensor. It edits the brightness members of a copy of
// [Display].

#include "ui/controls/CSplitButton.h"
#include "ui/shell/DisplaySection.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;

class CBrightnessPanel : public CSettingsPanel {
public:
    static constexpr UINT kDayId = 1201;
    static constexpr UINT kNightId = 1202;
    static constexpr UINT kMapStyleId = 1203;
    static constexpr UINT kBrightnessModeId = 1204;

    CBrightnessPanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner,
                     CStrVanDoc* document);
    ~CBrightnessPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"brightnessnight"; }
    std::wstring GetLastRowName() override { return L"brightnessday"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return section_; }

    const DisplaySection& GetCopy() const { return copy_; }
    CSplitButton& Row(UINT id);

private:
    void ChooseLevel(int& level);
    void ChooseMode(int& mode, bool applyToDevice);
    // The copy's modes on the device at once: map style and backlight level of a fixed mode.
    void ApplyToDevice();
    void SetModeValue(CSplitButton& row, int mode);

    CSplitButton day_{L"brightnessday"};
    CSplitButton night_{L"brightnessnight"};
    CSplitButton mapStyle_{L"chmap"};
    CSplitButton brightnessMode_{L"chbrightness"};
    // The texts of modes 0 (day), 1 (night) and 2 (automatic).
    std::wstring modes_[3];
    CStrVanDoc* document_;
    DisplaySection* section_;
    DisplaySection copy_;
};
