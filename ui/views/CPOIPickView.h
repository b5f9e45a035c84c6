#pragma once
// What the three point-of-interest views share: the working target, the chosen category
// and sub-category, the rows that show them (category, sub-category where the view has it,
// point of interest) with their placeholders, the category lists, and the three actions
// on the chosen point (show on the map, store as a favourite, start navigation by the
// document's destination-entry purpose).

#include "navlib/AddressSearchResult.h"
#include "navlib/PoiCategoryGroup.h"
#include "navlib/TargetImpl.h"
#include "ui/controls/CLinkedButton.h"
#include "ui/controls/CSplitButton.h"
#include "ui/views/CBaseView.h"
#include "ui/views/PopupListItem.h"

#include <string>
#include <vector>

class AdressSearchImpl;

class CPOIPickView : public CBaseView {
    DECLARE_DYNAMIC(CPOIPickView)

public:
    static constexpr UINT kCategoryId = 1102;
    static constexpr UINT kPoiId = 1103;
    static constexpr UINT kSubCategoryId = 1106;
    static constexpr UINT kShowMapId = 1020;
    static constexpr UINT kSaveId = 1051;
    static constexpr UINT kStartNaviId = 1052;
    // Language texts.
    static constexpr UINT kPoiPlaceholder = 14;
    static constexpr UINT kCategoryPlaceholder = 253;
    static constexpr UINT kCategoryLabel = 25;
    static constexpr UINT kPoiLabel = 807;
    static constexpr UINT kListTitle = 807;
    static constexpr UINT kShowMapText = 27;
    // The texts of the start button for the destination-entry purposes 0 to 4.
    static constexpr UINT kStartTexts[] = {809, 19, 812, 21, 246};
    // The kind showTarget shows the most detailed part of a target with.
    static constexpr std::int32_t kShowTargetKind = 6;

    void OnInitialUpdate() override;
    void OnMapClosing() override;
    void OnLanguageChanged(HINSTANCE module) override;

    const TargetHandle& GetTarget() const { return target_; }
    const AddressSearchResult& GetCategory() const { return category_; }
    const AddressSearchResult& GetSubCategory() const { return subCategory_; }
    CSplitButton& CategoryButton() { return categoryButton_; }
    CSplitButton& SubCategoryButton() { return subCategoryButton_; }
    CSplitButton& PoiButton() { return poiButton_; }
    CLinkedButton& ShowMapButton() { return showMapButton_; }
    CLinkedButton& SaveButton() { return saveButton_; }
    CLinkedButton& StartNaviButton() { return startNaviButton_; }

protected:
    // withSubCategory: the view has the sub-category row (its label gets " 2", the
    // category's " 1").
    CPOIPickView(const wchar_t* layoutFile, UINT titleId, bool withSubCategory);

    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void OnCategory() = 0;
    virtual void OnSubCategory() {}
    virtual void OnPoi() = 0;
    virtual void OnStartNavi() { StartNavigation(); }

    vexo::IntfPtr<AdressSearchImpl> GetAddressSearch();
    // Posts a command of this view to itself, so that its popup opens after the current one.
    void PostCommand(UINT id);
    // The list popup of the categories (or sub-categories) with the page of the first one
    // equal to `current` shown; the index of the chosen one, -1 when none was chosen.
    int ChooseCategory(const std::vector<AddressSearchResult>& categories,
                       const AddressSearchResult& current);
    // The category list of the groups; a choice becomes the category with its first
    // sub-category (none without) and drops the target's point. The chosen group or null.
    const PoiCategoryGroup* PickCategory(const std::vector<PoiCategoryGroup>& groups);
    // The list of the chosen category's sub-categories (the first group equal to it); a
    // choice becomes the sub-category, drops the point and opens the point search next. A
    // category without sub-categories leaves none.
    void PickSubCategory(const std::vector<PoiCategoryGroup>& groups);
    // The entry chosen in the search popup for a clone of the working target; null when
    // none was chosen.
    PopupListItemPtr SearchPoi(int mode, const AddressSearchResult& kind, float longitude = 0,
                               float latitude = 0);
    // From the last to the first, the group whose category holds the type code and, in it,
    // the sub-category that holds it; false when no category holds it (nothing changed).
    // subFound tells whether a sub-category was found.
    bool FindCategoryOf(const std::vector<PoiCategoryGroup>& groups, std::int32_t typeCode,
                        bool& subFound);
    // The target holds a point of interest of a known kind.
    bool TargetPoiType(std::int32_t& typeCode) const;
    void DropPoi();

    // A category row: the first valid result's name and picture, else the placeholder
    // without pictures.
    void ShowCategoryRow(CSplitButton& button, const AddressSearchResult& first,
                         const AddressSearchResult& second);
    void ShowPoiRow();
    // The start button's text by the purpose; a purpose above `highest` is stored back as 0.
    void ShowStartText(int highest);
    bool TargetHasPoi() const;
    static void Enable(CWnd& button, bool enable);

    // The actions of the address view, each on a clone of the working target that first
    // becomes the document's selected target.
    void MakeSelectedTarget();
    void ShowOnMap();
    void SaveTarget();
    // By the purpose 0 to 3 (route options; add to the route; the home address; insert as
    // the next stop and recalculate); another purpose does nothing.
    void StartNavigation();

    TargetHandle target_;
    AddressSearchResult category_;
    AddressSearchResult subCategory_;

    CSplitButton poiButton_{L"btnPoiSelect"};
    CSplitButton categoryButton_{L"btnCategory"};
    CSplitButton subCategoryButton_{L"btnSubCategory"};
    CLinkedButton showMapButton_{L"btnShowMap"};
    CLinkedButton saveButton_{L"btnSave"};
    CLinkedButton startNaviButton_{L"btnStartNavi"};

private:
    UINT titleId_;
    bool withSubCategory_;
    HINSTANCE language_ = nullptr;
    std::wstring poiPlaceholder_;
    std::wstring categoryPlaceholder_;
};

// A language text read into a buffer of 255 characters; empty without the library.
std::wstring LoadLanguageText(HINSTANCE module, UINT id);
