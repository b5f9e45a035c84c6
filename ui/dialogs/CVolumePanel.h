#pragma once
// The settings panel of the voice volume: one row whose list popup offers 100 % down to
// 0 % in steps of ten. Moving through the list sets the device to that level and speaks
// the louder or quieter prompt, so that the driver hears each level; a cancel or a discard
// puts the stored level back (and mutes again a device that was muted).

#include "ui/controls/CSplitButton.h"
#include "ui/shell/VolumeSection.h"
#include "ui/views/CSettingsPanel.h"

class CStrVanDoc;
class PopupListItem;

class CVolumePanel : public CSettingsPanel {
public:
    static constexpr UINT kVolumeId = 1200;

    CVolumePanel(ISettingsPanelOwner* owner, CStrVanDoc* document);
    ~CVolumePanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"volume"; }
    std::wstring GetLastRowName() override { return L"volume"; }
    // The view has already changed and stored the volume: the copy takes it.
    void OnKeyLouder() override;
    void OnKeyQuieter() override;
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return section_; }

    const VolumeSection& GetCopy() const { return copy_; }
    const CSplitButton& Row() const { return volume_; }

private:
    void ChooseVolume();
    void OnVolumePreview(const PopupListItem* entry);
    void SetDeviceVolume(int level);
    // The stored level on the device again, muted when it was muted before the popup.
    void RestoreDevice();

    CSplitButton volume_{L"volume"};
    CStrVanDoc* document_;
    VolumeSection* section_;
    VolumeSection copy_;
    int lastLevel_ = 0;
    bool wasMuted_ = false;
};
