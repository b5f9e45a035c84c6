#include "ui/views/CPOIPickView.h"

#include "navlib/AdressSearchImpl.h"
#include "ui/controls/IShellServices.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IPoiViewDialogs.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPOIPickView, CBaseView)

std::wstring LoadLanguageText(HINSTANCE module, UINT id) {
    if (module == nullptr)
        return std::wstring();
    wchar_t buffer[255] = {};
    const int length = LoadStringW(module, id, buffer, 255);
    return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

CPOIPickView::CPOIPickView(const wchar_t* layoutFile, UINT titleId, bool withSubCategory)
    : titleId_(titleId), withSubCategory_(withSubCategory) {
    layoutFile_ = layoutFile;
}

void CPOIPickView::OnInitialUpdate() {
    const std::pair<CSkinButton*, UINT> ids[] = {{&poiButton_, kPoiId},
                                                 {&categoryButton_, kCategoryId},
                                                 {&subCategoryButton_, kSubCategoryId},
                                                 {&showMapButton_, kShowMapId},
                                                 {&saveButton_, kSaveId},
                                                 {&startNaviButton_, kStartNaviId}};
    for (const auto& [button, id] : ids)
        if (std::find(pending_.begin(), pending_.end(), button) != pending_.end())
            button->Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, this, id);
    CBaseView::OnInitialUpdate();
}

void CPOIPickView::OnMapClosing() {
    target_.reset();
}

void CPOIPickView::OnLanguageChanged(HINSTANCE module) {
    language_ = module;
    poiPlaceholder_ = LoadLanguageText(module, kPoiPlaceholder);
    categoryPlaceholder_ = LoadLanguageText(module, kCategoryPlaceholder);
    const std::wstring label = LoadLanguageText(module, kCategoryLabel);
    categoryButton_.SetLabel(withSubCategory_ ? label + L" 1" : label);
    subCategoryButton_.SetLabel(label + L" 2");
    poiButton_.SetLabel(LoadLanguageText(module, kPoiLabel));
    showMapButton_.SetWindowText(LoadLanguageText(module, kShowMapText).c_str());
    title_.SetText(LoadLanguageText(module, titleId_));
    Refresh();
}

bool CPOIPickView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCategoryId:
        OnCategory();
        return true;
    case kSubCategoryId:
        OnSubCategory();
        return true;
    case kPoiId:
        OnPoi();
        return true;
    case kShowMapId:
        ShowOnMap();
        return true;
    case kSaveId:
        SaveTarget();
        return true;
    case kStartNaviId:
        OnStartNavi();
        return true;
    default:
        return CBaseView::OnCommand(wParam, lParam);
    }
}

vexo::IntfPtr<AdressSearchImpl> CPOIPickView::GetAddressSearch() {
    vexo::IntfPtr<AdressSearchImpl> search;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getAdressSearch(search, true);
    return search;
}

void CPOIPickView::PostCommand(UINT id) {
    if (m_hWnd != nullptr)
        PostMessage(WM_COMMAND, id, 0);
}

int CPOIPickView::ChooseCategory(const std::vector<AddressSearchResult>& categories,
                                 const AddressSearchResult& current) {
    IPoiViewDialogs* dialogs = IPoiViewDialogs::Get();
    if (dialogs == nullptr)
        return -1;
    std::vector<PopupListItemPtr> entries;
    int scrollTo = -1;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const AddressSearchResult& each = categories[i];
        PopupListItemPtr entry(new PopupListItem(each.name, each.name));
        entry->m_picture = each.bitmapName;
        entry->m_value1 = static_cast<std::int32_t>(i);
        entries.push_back(entry);
        if (scrollTo < 0 && current.isValid() && current == each)
            scrollTo = static_cast<int>(i);
    }
    PopupListItemPtr chosen =
        dialogs->ChooseFromList(this, LoadLanguageText(language_, kListTitle), entries, scrollTo);
    if (chosen.IsEmpty() || chosen->m_value1 < 0 ||
        static_cast<std::size_t>(chosen->m_value1) >= categories.size())
        return -1;
    return chosen->m_value1;
}

const PoiCategoryGroup* CPOIPickView::PickCategory(const std::vector<PoiCategoryGroup>& groups) {
    std::vector<AddressSearchResult> categories;
    for (const PoiCategoryGroup& group : groups)
        categories.push_back(group.category);
    const int chosen = ChooseCategory(categories, category_);
    if (chosen < 0)
        return nullptr;
    const PoiCategoryGroup& group = groups[static_cast<std::size_t>(chosen)];
    category_ = group.category;
    subCategory_ =
        group.subCategories.empty() ? AddressSearchResult() : group.subCategories.front();
    DropPoi();
    return &group;
}

void CPOIPickView::PickSubCategory(const std::vector<PoiCategoryGroup>& groups) {
    if (!category_.isValid())
        return;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const PoiCategoryGroup& each) {
        return category_ == each.category;
    });
    if (group == groups.end() || group->subCategories.empty()) {
        subCategory_ = AddressSearchResult();
    } else {
        const int chosen = ChooseCategory(group->subCategories, subCategory_);
        if (chosen >= 0) {
            subCategory_ = group->subCategories[static_cast<std::size_t>(chosen)];
            DropPoi();
            Refresh();
            PostCommand(kPoiId);
        }
    }
    Refresh();
}

PopupListItemPtr CPOIPickView::SearchPoi(int mode, const AddressSearchResult& kind, float longitude,
                                         float latitude) {
    IPoiViewDialogs* dialogs = IPoiViewDialogs::Get();
    if (dialogs == nullptr)
        return PopupListItemPtr();
    IPoiViewDialogs::Search search;
    search.mode = mode;
    search.category = kind;
    search.longitude = longitude;
    search.latitude = latitude;
    return dialogs->SearchFor(this, target_.get(), search);
}

bool CPOIPickView::FindCategoryOf(const std::vector<PoiCategoryGroup>& groups,
                                  std::int32_t typeCode, bool& subFound) {
    subFound = false;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (group->category.typeCodes.count(typeCode) == 0)
            continue;
        category_ = group->category;
        subCategory_ = AddressSearchResult();
        for (auto sub = group->subCategories.rbegin(); sub != group->subCategories.rend(); ++sub) {
            if (sub->typeCodes.count(typeCode) != 0) {
                subCategory_ = *sub;
                subFound = true;
                break;
            }
        }
        return true;
    }
    return false;
}

bool CPOIPickView::TargetPoiType(std::int32_t& typeCode) const {
    if (!TargetHasPoi())
        return false;
    typeCode = target_->getIndexObjectType();
    return typeCode != -1;
}

bool CPOIPickView::TargetHasPoi() const {
    return target_ && target_->hasIndexObject();
}

void CPOIPickView::DropPoi() {
    if (target_)
        target_->setIndexObject(TargetImpl::kNone);
}

void CPOIPickView::Enable(CWnd& button, bool enable) {
    if (button.m_hWnd != nullptr)
        button.EnableWindow(enable);
}

void CPOIPickView::ShowCategoryRow(CSplitButton& button, const AddressSearchResult& first,
                                   const AddressSearchResult& second) {
    const AddressSearchResult* shown = first.isValid()    ? &first
                                       : second.isValid() ? &second
                                                          : nullptr;
    if (shown != nullptr) {
        button.SetValue(shown->name);
        button.SetPicture(shown->bitmapName, CSkinButton::kAllStates);
    } else {
        button.SetValue(categoryPlaceholder_);
        button.RemovePictures(CSkinButton::kAllStates);
    }
    if (button.m_hWnd != nullptr)
        button.Invalidate();
}

void CPOIPickView::ShowPoiRow() {
    poiButton_.SetValue(TargetHasPoi() ? target_->getIndexObjectName() : poiPlaceholder_);
    if (poiButton_.m_hWnd != nullptr)
        poiButton_.Invalidate();
}

void CPOIPickView::ShowStartText(int highest) {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    if (document->destinationPurpose < 0 || document->destinationPurpose > highest)
        document->destinationPurpose = 0;
    const std::wstring text =
        LoadLanguageText(language_, kStartTexts[document->destinationPurpose]);
    if (startNaviButton_.m_hWnd != nullptr)
        startNaviButton_.SetWindowText(text.c_str());
}

void CPOIPickView::MakeSelectedTarget() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !target_)
        return;
    TargetHandle copy = target_->clone();
    document->SetSelectedTarget(copy);
}

void CPOIPickView::ShowOnMap() {
    MakeSelectedTarget();
    ShowTargetOnMap(target_, kShowTargetKind);
}

void CPOIPickView::SaveTarget() {
    MakeSelectedTarget();
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !target_)
        return;
    TargetHandle copy = target_->clone();
    document->StoreTargetAsFavorite(copy, this);
}

void CPOIPickView::StartNavigation() {
    MakeSelectedTarget();
    if (GetFrame() != nullptr)
        StartTargetByPurpose(target_);
}
