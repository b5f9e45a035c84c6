/*
 * Picks a point of interest within a chosen city. The city held by target_ decides which
 * categories exist, so a change of city always leads through SetUpCategories, which reads them
 * anew and picks the starting category. Activate fills target_ from the selected and the last
 * target and then asks for the city search; OnCity goes on to the category list. Refresh derives
 * the button states from city, category and point together.
 */
#include "ui/views/CPOIOtherView.h"

#include "navlib/AdressSearchImpl.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IPoiViewDialogs.h"

IMPLEMENT_DYNCREATE(CPOIOtherView, CPOIPickView)

CPOIOtherView::CPOIOtherView() : CPOIPickView(L"PoiOtherViewlt.ini", kTitle, true) {
    pending_ = {&categoryButton_, &subCategoryButton_, &poiButton_,
                &showMapButton_,  &saveButton_,        &startNaviButton_};
}

void CPOIOtherView::OnInitialUpdate() {
    CPOIPickView::OnInitialUpdate();
    if (categoryButton_.m_hWnd != nullptr)
        categoryButton_.SetFocus();
}

bool CPOIOtherView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The city button is handled here, before the base class sees the command; other ids go on to
    // it.
    if (LOWORD(wParam) == kCityId) {
        OnCity();
        return true;
    }
    return CPOIPickView::OnCommand(wParam, lParam);
}

std::vector<PoiCategoryGroup> CPOIOtherView::CityCategories() {
    std::vector<PoiCategoryGroup> groups;
    vexo::IntfPtr<AdressSearchImpl> search = GetAddressSearch();
    // The area id comes from the target's city, so target_ has to be up to date before this call.
    // Without a target or a search object the list stays empty, which SetUpCategories treats as a
    // city without points.
    if (search && target_)
        search->getPOICategories(groups, static_cast<std::int32_t>(target_->getCityAreaId()));
    return groups;
}

void CPOIOtherView::SetUpCategories() {
    // The categories of an area are found on the map the first time: under the wait cursor.
    CWaitCursor wait;
    const std::vector<PoiCategoryGroup> groups = CityCategories();
    // Ended by hand because the object lives until the method returns, while only the reading of
    // the categories needs the wait cursor.
    wait.End();
    if (groups.empty()) {
        category_ = AddressSearchResult();
        subCategory_ = AddressSearchResult();
        Refresh();
        Enable(categoryButton_, false);
        Enable(subCategoryButton_, false);
        Enable(poiButton_, false);
        return;
    }
    std::int32_t typeCode = -1;
    bool subFound = false;
    // A point already in the target decides the category, so coming back to the screen doesn't
    // reset the choice to the first group.
    if (TargetPoiType(typeCode) && FindCategoryOf(groups, typeCode, subFound)) {
        Refresh();
        Enable(subCategoryButton_, subFound);
        return;
    }
    const PoiCategoryGroup& first = groups.front();
    category_ = first.category;
    // The first sub-category is preselected as well, unlike on the nearest screen. With the
    // groups' first entry holding sub-categories A and B, A is taken and Refresh enables the
    // sub-category button.
    subCategory_ =
        first.subCategories.empty() ? AddressSearchResult() : first.subCategories.front();
    Refresh();
}

void CPOIOtherView::Activate(bool active) {
    CPOIPickView::Activate(active);
    if (!active)
        return;
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    TargetHandle selected = document->GetSelectedTarget();
    if (selected && selected->hasIndexObject()) {
        target_ = selected->clone();
    } else {
        target_.reset();
        if (!GetNavLibCore().IsEmpty())
            GetNavLibCore()->TargetFactory(target_);
        // Without a selected target the city search's own country (the last one) holds.
        if (target_ && selected) {
            target_->setCountry(selected->getCountryId());
            // The core exists at this point, because target_ was made by it just above. The
            // federal state is only carried over when the core reports the street index flag.
            if (GetNavLibCore()->hasStreetIndexFlag())
                target_->setFederalState(selected->getFederalStateId());
            target_->setCity(selected->getCityId(), std::wstring());
        }
    }
    TargetHandle last = document->GetLastTarget();
    if (target_ && last) {
        // Gaps are filled from the last target, the city first. If target_ has neither city nor
        // point and the last target has city 5 and object 9, city 5 is set and then object 9 is
        // taken too; without a city the object is left out.
        if (!target_->hasCity() && last->hasCity())
            target_->setCity(last->getCityId(), last->getCityPostalCode(false));
        if (target_->hasCity() && !target_->hasIndexObject() && last->hasIndexObject())
            target_->setIndexObject(last->getIndexObjectId());
    }
    // Runs after the gaps are filled, since it reads the city area from target_.
    SetUpCategories();
    if (document->mapDisplayRequest == 1)
        document->mapDisplayRequest = 0;
    else
        PostCommand(kCityId);
}

void CPOIOtherView::OnCity() {
    PopupListItemPtr chosen = SearchPoi(IPoiViewDialogs::kCity, AddressSearchResult());
    if (chosen.IsEmpty())
        return;
    CStrVanDoc* document = GetDocument();
    // The city goes into both the view's own target and the document's last target, from which a
    // later Activate can fill a missing city. Null handles are passed over.
    for (const TargetHandle& target :
         {target_, document != nullptr ? document->GetLastTarget() : TargetHandle()})
        if (target)
            target->setCity(static_cast<std::uint32_t>(chosen->m_value1), chosen->m_valueText);
    // The categories depend on the new city, so they are set up before the category list is asked
    // for.
    SetUpCategories();
    PostCommand(kCategoryId);
}

void CPOIOtherView::OnCategory() {
    const std::vector<PoiCategoryGroup> groups = CityCategories();
    const PoiCategoryGroup* group = PickCategory(groups);
    if (group == nullptr)
        return;
    Refresh();
    // Must follow Refresh, which enables this button only when a sub-category is already chosen.
    // Here it is enough that the group has some, so that one can be picked.
    Enable(subCategoryButton_, !group->subCategories.empty());
}

void CPOIOtherView::OnSubCategory() {
    PickSubCategory(CityCategories());
}

void CPOIOtherView::OnPoi() {
    // A chosen sub-category takes the place of its category in the search.
    PopupListItemPtr chosen =
        SearchPoi(IPoiViewDialogs::kPoiInCity, subCategory_.isValid() ? subCategory_ : category_);
    if (chosen.IsEmpty())
        return;
    CStrVanDoc* document = GetDocument();
    // Only the index object changes; the city chosen before stays in both targets.
    for (const TargetHandle& target :
         {target_, document != nullptr ? document->GetLastTarget() : TargetHandle()})
        if (target)
            target->setIndexObject(static_cast<std::uint32_t>(chosen->m_value1));
    Refresh();
}

void CPOIOtherView::Refresh() {
    // The three action buttons depend on the point alone, while the search and category buttons
    // need a city and a category. A city without a valid category therefore leaves those three
    // off.
    const bool city = TargetHasCity();
    const bool hasPoi = TargetHasPoi();
    Enable(startNaviButton_, hasPoi);
    Enable(saveButton_, hasPoi);
    Enable(showMapButton_, hasPoi);
    // Without a category (a city without points) there is nothing to search for, so the
    // point search stays disabled as the category set-up left it.
    Enable(poiButton_, city && category_.isValid());
    Enable(categoryButton_, city && category_.isValid());
    Enable(subCategoryButton_, city && category_.isValid() && subCategory_.isValid());
    ShowCategoryRow(categoryButton_, category_, AddressSearchResult());
    ShowCategoryRow(subCategoryButton_, subCategory_, category_);
    ShowPoiRow();
    ShowStartText(3);
}
