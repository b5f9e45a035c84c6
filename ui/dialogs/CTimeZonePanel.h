#pragma once
// The settings panel of the time zone: the zone row opens the list of the system's zones in
// the order of their offset from UTC, the daylight row switches daylight saving. Applying
// sets the device's zone and sets the clock again to the same UTC time, so that the local
// time follows the new zone at once.

#include "ui/controls/CSplitButton.h"
#include "ui/shell/TimeZoneList.h"
#include "ui/shell/TimeZoneSection.h"
#include "ui/views/CSettingsPanel.h"

class CTimeZonePanel : public CSettingsPanel {
public:
    static constexpr UINT kDaylightId = 1200;
    static constexpr UINT kZoneId = 1201;

    CTimeZonePanel(ISettingsPanelOwner* owner, TimeZoneSection* document);
    ~CTimeZonePanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"zone"; }
    std::wstring GetLastRowName() override { return L"daylight"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return document_; }

    // The zone list popup; the zone chosen with OK goes into the copy.
    void ChooseZone();

    const TimeZoneSection& GetCopy() const { return copy_; }
    const CSplitButton& ZoneRow() const { return zone_; }
    const CSplitButton& DaylightRow() const { return daylight_; }

private:
    CSplitButton zone_{L"zone"};
    CSplitButton daylight_{L"daylight"};
    TimeZoneSection* document_;
    TimeZoneSection copy_;
    TimeZoneList zones_;
};
