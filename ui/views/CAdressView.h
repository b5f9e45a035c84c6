#pragma once
// The address entry screen: the driver builds a destination step by step (city with its
// postal code, street, then a house number or a crossing street) and starts the navigation
// to it, shows it on the map or stores it as a favourite. Every choice goes into the
// working target and into the document's last target, so the next visit starts from the
// last address. The popups are reached through IAdressViewDialogs.

#include "navlib/TargetImpl.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CPopupButton.h"
#include "ui/controls/CSplitButton.h"
#include "ui/views/CBaseView.h"

#include <string>

class AdressSearchImpl;

class CAdressView : public CBaseView {
    DECLARE_DYNCREATE(CAdressView)

public:
    static constexpr UINT kTemplateId = 113;
    static constexpr UINT kCityId = 1048;
    static constexpr UINT kStreetId = 1049;
    static constexpr UINT kHouseNumberId = 1069;
    static constexpr UINT kCrossingId = 1068;
    static constexpr UINT kStartId = 1052;
    static constexpr UINT kShowInMapId = 1020;
    static constexpr UINT kSaveId = 1051;
    static constexpr UINT kIncompleteText = 300;
    static constexpr const wchar_t* kLayoutFile = L"adressviewlt.ini";

    CAdressView();

    void OnInitialUpdate() override;
    void ApplySkin() override;
    void OnLanguageChanged(HINSTANCE module) override;
    void Refresh() override;
    void Activate(bool active) override;
    void OnMapClosing() override;

    void OnCity();
    void OnStreet();
    void OnHouseNumber();
    void OnCrossing();
    void OnStartNavigation();
    void OnShowInMap();
    void OnSave();
    // Whether the action buttons accept the target.
    bool IsAddressComplete();
    // The street row's text of a street name: "[A 5]" reads "Exit A 5" in countries 10, 49.
    static std::wstring StreetRowText(const std::wstring& name, std::uint32_t country);

    const TargetHandle& GetTarget() const { return target_; }
    CSplitButton& CityButton() { return city_; }
    CSplitButton& StreetButton() { return street_; }
    CPopupButton& HouseNumberButton() { return houseNumber_; }
    CSplitButton& CrossingButton() { return crossing_; }
    CLinkedButton& StartButton() { return start_; }
    CLinkedButton& ShowInMapButton() { return showInMap_; }
    CLinkedButton& SaveButton() { return save_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    const wchar_t* Caption() const override { return L"Address"; }

private:
    bool HasStreetIndex();
    vexo::IntfPtr<AdressSearchImpl> Search();
    // The working target (a clone of the selected one, or a new one from the facade), its
    // point-of-interest result dropped and, without a city, the last target's address.
    void PrepareTarget();
    // A clone becomes the document's selected target; an incomplete address is told.
    bool AcceptTarget();
    // Applies a change to the working target and the document's last target.
    template <class Change> void ApplyToBoth(const Change& change);
    std::wstring LanguageText(UINT id) const;
    bool HasCrossing();
    bool HasAnyStreet();

    TargetHandle target_;
    std::wstring placeholder_;
    CSplitButton city_{L"city"};
    CSplitButton street_{L"street"};
    CPopupButton houseNumber_{L"housenumber"};
    CSplitButton crossing_{L"crossing"};
    CLinkedButton start_{L"startnavi"};
    CLinkedButton showInMap_{L"showinmap"};
    CLinkedButton save_{L"save"};
};
