#pragma once
// The destination menu: the driver chooses the country (with the street index, the federal state of
// a country, or the whole of the countries 49 and 10) and then how to find the destination: by
// address, among the points of interest, on the map, among the favourites or among the recent
// destinations. What a destination chosen from a list leads to depends on the document's
// destination-entry purpose.

#include "navlib/StoredTargetRecord.h"
#include "navlib/TargetImpl.h"
#include "platform/mfc/CButton.h"
#include "ui/controls/CSplitButton.h"
#include "ui/views/CBaseView.h"
#include "ui/views/PopupListItem.h"

#include <string>
#include <vector>

class TargetStorageImpl;

class CTargetView : public CBaseView {
    DECLARE_DYNCREATE(CTargetView)

public:
    static constexpr UINT kAdressId = 1041;
    static constexpr UINT kCountryId = 1042;
    static constexpr UINT kFromMapId = 1043;
    static constexpr UINT kRecentId = 1045;
    static constexpr UINT kStoredId = 1046;
    static constexpr UINT kHiddenId = 1047;
    static constexpr UINT kPoiId = 1050;
    static constexpr UINT kTitleText = 752;
    static constexpr UINT kNoCountryText = 14;
    static constexpr UINT kAllStates49Text = 312;
    static constexpr UINT kAllStates10Text = 431;
    static constexpr UINT kNotFoundText = 104;
    // The countries offered as a whole besides their federal states.
    static constexpr std::uint32_t kWholeCountryA = 49;
    static constexpr std::uint32_t kWholeCountryB = 10;
    static constexpr const wchar_t* kLayout = L"targetviewlt.ini";
    // Route result of a successful calculation.
    static constexpr int kRouteCalculated = 8;

    CTargetView();

    void OnInitialUpdate() override;
    void GoBack() override;
    void Refresh() override;
    void OnLanguageChanged(HINSTANCE module) override;
    void Activate(bool active) override;
    void OnMapClosing() override;
    void OnMapOpened() override {}
    virtual void OnEditTarget(const PopupListItemPtr& entry);
    virtual void OnDeleteTarget(const PopupListItemPtr& entry);
    virtual void ShowTargetList(bool favourites);

    // The skin picture of a country's flag.
    static std::wstring FlagPicture(std::uint32_t countryId);

    CSplitButton& CountryButton() { return country_; }
    CLinkedButton& AdressButton() { return adress_; }
    CLinkedButton& PoiButton() { return poi_; }
    CLinkedButton& FromMapButton() { return fromMap_; }
    CLinkedButton& RecentButton() { return recent_; }
    CLinkedButton& StoredButton() { return stored_; }
    const TargetHandle& GetViewTarget() const { return viewTarget_; }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool StateMode();
    void OnCountry();
    void OnFromMap();
    // The text of the whole of a country (312 for 49, 431 for 10; empty for the others).
    const std::wstring& WholeCountryText(std::uint32_t countryId) const;
    // A target with the document's last country and federal state.
    TargetHandle LastPlace();
    // A place in the country 49 or 10 without a federal state: the whole country.
    static bool IsWholeCountry(const TargetHandle& place);
    // The text for the place: "country - state", "country - whole"; empty for none.
    std::wstring PlaceText(const TargetHandle& place);
    void ShowPlace(const std::wstring& value, std::uint32_t flagCountry, bool chosen);
    void ChooseCountryEntries(std::vector<PopupListItemPtr>& entries, std::wstring& preselect);
    void ChooseStateEntries(std::vector<PopupListItemPtr>& entries, std::wstring& preselect);
    void TakeChosenPlace(const PopupListItem& entry);
    void GoOnWithChosenTarget();
    void RenameFavourite(const PopupListItemPtr& entry);

    CSplitButton country_{L"country"};
    CLinkedButton adress_{L"adress"};
    CLinkedButton poi_{L"poi"};
    CLinkedButton fromMap_{L"frommap"};
    CLinkedButton recent_{L"recent"};
    CLinkedButton stored_{L"stored"};
    CButton hidden_;
    TargetHandle viewTarget_;
    std::wstring noCountryText_;
    std::wstring allStates49Text_;
    std::wstring allStates10Text_;
    // The records of the list being shown, which its entries borrow.
    std::vector<StoredTargetHandle> listRecords_;
};
