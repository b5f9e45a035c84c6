#pragma once
// The settings panel of the routing options: the vehicle profile and the route type, each
// chosen from a list popup, and whether motorways, ferries and toll roads may be used.
// Profiles 5 to 7 fix the route type to 3 and forbid motorways, which the panel enforces
// whenever it refreshes.

#include "ui/controls/CSplitButton.h"
#include "ui/shell/RoutingOptionsSection.h"
#include "ui/views/CSettingsPanel.h"

class CRoutingOptionsPanel : public CSettingsPanel {
public:
    static constexpr UINT kProfileId = 1200;
    static constexpr UINT kRouteTypeId = 1201;
    static constexpr UINT kHighwayId = 1202;
    static constexpr UINT kFerryId = 1203;
    static constexpr UINT kTollId = 1204;

    CRoutingOptionsPanel(ISettingsPanelOwner* owner, RoutingOptionsSection* document);
    ~CRoutingOptionsPanel() override;

    void CreateControls() override;
    void OnCommand(UINT id) override;
    void Apply() override;
    void Discard() override;
    void Reload() override;
    void SetResourceModule(HINSTANCE module) override;
    std::wstring GetFirstRowName() override { return L"profile"; }
    std::wstring GetLastRowName() override { return L"ferry"; }
    void RefreshRows() override;
    const PreferenceSection* GetEditedSection() const override { return document_; }

    const RoutingOptionsSection& GetCopy() const { return copy_; }
    CSplitButton& Row(UINT id);

private:
    void UpdateRows();
    void ChooseProfile();
    void ChooseRouteType();
    void Toggle(float& preference);
    bool IsValidProfile(int index) const;

    CSplitButton ferry_{L"ferry"};
    CSplitButton highway_{L"highway"};
    CSplitButton toll_{L"toll"};
    CSplitButton routeType_{L"routetype"};
    CSplitButton profile_{L"profile"};
    std::wstring yes_, no_, types_[3];
    RoutingOptionsSection* document_;
    RoutingOptionsSection copy_;
};
