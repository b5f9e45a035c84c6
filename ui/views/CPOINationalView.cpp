/*
 * Leads from a category of the national table to one point and keeps the buttons in step. Activate
 * prepares target_ and takes the first category as the default, then asks for the category list;
 * OnCategory in turn asks for the point search, and OnPoi writes the point found into target_.
 * Each step ends in Refresh, which derives the button states from category_ and target_.
 */
#include "ui/views/CPOINationalView.h"

#include "navlib/AdressSearchImpl.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IPoiViewDialogs.h"

IMPLEMENT_DYNCREATE(CPOINationalView, CPOIPickView)

CPOINationalView::CPOINationalView() : CPOIPickView(L"PoiNationalViewlt.ini", kTitle, false) {
    pending_ = {&poiButton_, &categoryButton_, &showMapButton_, &saveButton_, &startNaviButton_};
}

void CPOINationalView::OnInitialUpdate() {
    CPOIPickView::OnInitialUpdate();
    if (categoryButton_.m_hWnd != nullptr)
        categoryButton_.SetFocus();
}

void CPOINationalView::Activate(bool active) {
    CPOIPickView::Activate(active);
    if (!active)
        return;
    CStrVanDoc* document = GetDocument();
    TargetHandle selected = document != nullptr ? document->GetSelectedTarget() : TargetHandle();
    if (selected && selected->hasIndexObject()) {
        // The screen works on a clone, and OnPoi later clears and refills that one, not the handle
        // the document gave out.
        target_ = selected->clone();
    } else {
        target_.reset();
        if (!GetNavLibCore().IsEmpty())
            GetNavLibCore()->TargetFactory(target_);
        // Without a selected target the search popup's own country (the last one) holds.
        if (target_ && selected)
            target_->setCountry(selected->getCountryId());
    }
    std::vector<AddressSearchResult> categories;
    if (vexo::IntfPtr<AdressSearchImpl> search = GetAddressSearch())
        search->getNationalPOICategories(categories);
    category_ = categories.empty() ? AddressSearchResult() : categories.front();
    Refresh();
    // A request of 1 is used up here and leaves the category list closed for this activation; the
    // next one opens it again.
    if (document != nullptr && document->mapDisplayRequest == 1)
        document->mapDisplayRequest = 0;
    else
        PostCommand(kCategoryId);
}

void CPOINationalView::OnCategory() {
    std::vector<AddressSearchResult> categories;
    if (vexo::IntfPtr<AdressSearchImpl> search = GetAddressSearch())
        search->getNationalPOICategories(categories);
    const int chosen = ChooseCategory(categories, category_);
    // A negative index means that nothing was chosen, so the category and the point stay as they
    // were.
    if (chosen < 0) {
        Refresh();
        return;
    }
    category_ = categories[static_cast<std::size_t>(chosen)];
    // The old point is dropped even if the same category is picked again, and this happens before
    // Refresh so that the map, save and start buttons go off.
    DropPoi();
    Refresh();
    PostCommand(kPoiId);
}

void CPOINationalView::OnPoi() {
    PopupListItemPtr chosen = SearchPoi(IPoiViewDialogs::kPoiNational,
                                        category_.isValid() ? category_ : AddressSearchResult());
    if (!chosen.IsEmpty() && target_) {
        // Clearing comes first, or it would wipe the index object set next.
        target_->clear();
        target_->setIndexObject(static_cast<std::uint32_t>(chosen->m_value1));
    }
    Refresh();
}

void CPOINationalView::Refresh() {
    ShowCategoryRow(categoryButton_, category_, AddressSearchResult());
    // Once the table proved empty the button stays disabled.
    if (!category_.isValid())
        Enable(categoryButton_, false);
    const bool chosen = category_.isValid() && TargetHasPoi();
    Enable(showMapButton_, chosen);
    Enable(saveButton_, chosen);
    Enable(startNaviButton_, chosen);
    ShowPoiRow();
    ShowStartText(3);
}
