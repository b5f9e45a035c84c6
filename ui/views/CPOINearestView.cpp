/*
 * Searches for a point around a reference position and writes the result into the targets.
 * Activate chooses the reference: the selected place for purpose 4, else a valid GPS fix, else 0/0
 * without a category. SetUpCategories then picks the starting category, and OnCategory,
 * OnSubCategory and OnPoi narrow the choice down. Leaving through GoBack, ReturnToMapReset or
 * OnStartNavi sets the reference back to 0/0, so a later visit has to set it anew.
 */
#include "ui/views/CPOINearestView.h"

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/IPoiViewDialogs.h"

IMPLEMENT_DYNCREATE(CPOINearestView, CPOIPickView)

CPOINearestView::CPOINearestView() : CPOIPickView(L"PoiNearestViewlt.ini", kTitle, true) {
    pending_ = {&categoryButton_, &subCategoryButton_, &poiButton_,
                &showMapButton_,  &saveButton_,        &startNaviButton_};
}

void CPOINearestView::OnInitialUpdate() {
    CPOIPickView::OnInitialUpdate();
    SetUpCategories();
    SetReference(0.0f, 0.0f);
}

// The order is longitude, then latitude, as in the x and y of GeoPointF and in the arguments of
// the point search.
void CPOINearestView::SetReference(float longitude, float latitude) {
    reference_[0] = longitude;
    reference_[1] = latitude;
}

std::vector<PoiCategoryGroup> CPOINearestView::AllCategories() {
    std::vector<PoiCategoryGroup> groups;
    // The list is asked for with -1 where the other-city screen passes the area id of its city.
    // Without a search object it stays empty.
    if (vexo::IntfPtr<AdressSearchImpl> search = GetAddressSearch())
        search->getPOICategories(groups, -1);
    return groups;
}

// Prefers the category of the point the target already has and falls back to the first group of
// the table. The Enable calls follow Refresh in each branch because Refresh sets the same buttons
// itself and would undo them.
void CPOINearestView::SetUpCategories() {
    const std::vector<PoiCategoryGroup> groups = AllCategories();
    if (groups.empty()) {
        category_ = AddressSearchResult();
        subCategory_ = AddressSearchResult();
        Refresh();
        Enable(categoryButton_, false);
        Enable(subCategoryButton_, false);
        return;
    }
    std::int32_t typeCode = -1;
    bool subFound = false;
    if (TargetPoiType(typeCode) && FindCategoryOf(groups, typeCode, subFound)) {
        Refresh();
        Enable(subCategoryButton_, subFound);
        return;
    }
    category_ = groups.front().category;
    subCategory_ = AddressSearchResult();
    Refresh();
    Enable(subCategoryButton_, false);
}

void CPOINearestView::Activate(bool active) {
    CPOIPickView::Activate(active);
    if (!active)
        return;
    CStrVanDoc* document = GetDocument();
    if (document == nullptr)
        return;
    // Back from showing a place on the map or from navigation: the lists stay closed.
    if (document->mapDisplayRequest == 1) {
        // The request holds for one return only. Reference, target and categories stay as they
        // were left.
        document->mapDisplayRequest = 0;
        return;
    }
    TargetHandle selected = document->GetSelectedTarget();
    vexo::IntfPtr<GPSManagerImpl> gps;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getGPSManager(gps, true);
    // The place asked for goes before the GPS position, even when there is a valid fix.
    if (document->destinationPurpose == kAroundPlacePurpose && selected) {
        GeoPointF place{};
        if (!selected->getPosition(place))
            place = GeoPointF{};
        // If the position can't be read, place has been set back to zeros, so the reference
        // becomes 0/0 and not a partly written value.
        SetReference(place.x, place.y);
        target_ = selected->clone();
        SetUpCategories();
    } else if (gps && gps->hasValidFix()) {
        GPSInfo info;
        gps->getGPSInfo(info);
        SetReference(info.longitude, info.latitude);
        target_.reset();
        // The core needs no second check here, since gps could only be obtained from an existing
        // one.
        GetNavLibCore()->TargetFactory(target_);
        if (target_) {
            target_->setCountry(static_cast<std::uint32_t>(info.countryId));
            target_->setCoordinates(GeoPointF{info.longitude, info.latitude});
        }
        SetUpCategories();
    } else {
        SetReference(0.0f, 0.0f);
        // With no category, Refresh switches off the point search and the map, save and start
        // buttons, whatever target_ still holds.
        category_ = AddressSearchResult();
        Refresh();
    }
    PostCommand(kCategoryId);
}

void CPOINearestView::GoBack() {
    SetReference(0.0f, 0.0f);
    CPOIPickView::GoBack();
}

void CPOINearestView::ReturnToMapReset() {
    SetReference(0.0f, 0.0f);
    CPOIPickView::ReturnToMapReset();
}

void CPOINearestView::OnCategory() {
    const std::vector<PoiCategoryGroup> groups = AllCategories();
    const PoiCategoryGroup* group = PickCategory(groups);
    if (group == nullptr)
        return;
    // Set before Refresh, which takes the state of the sub-category button from it.
    hasSubCategories_ = !group->subCategories.empty();
    Refresh();
}

void CPOINearestView::OnSubCategory() {
    PickSubCategory(AllCategories());
}

void CPOINearestView::OnPoi() {
    // The narrower choice wins: with both a category and a sub-category set, only the sub-category
    // is searched for.
    PopupListItemPtr chosen =
        SearchPoi(IPoiViewDialogs::kPoiNearby, subCategory_.isValid() ? subCategory_ : category_,
                  reference_[0], reference_[1]);
    if (chosen.IsEmpty())
        return;
    CStrVanDoc* document = GetDocument();
    for (const TargetHandle& target :
         {target_, document != nullptr ? document->GetLastTarget() : TargetHandle()}) {
        if (!target)
            continue;
        // Coordinates and city of the earlier target are taken out first, so that the point is
        // described by its index object alone. The document's last target is changed in the same
        // way as target_.
        target->setCoordinates(GeoPointF{0.0f, 0.0f});
        target->setCity(TargetImpl::kNone, std::wstring());
        target->setIndexObject(static_cast<std::uint32_t>(chosen->m_value1));
    }
    Refresh();
}

void CPOINearestView::OnStartNavi() {
    CStrVanDoc* document = GetDocument();
    if (document == nullptr || !target_)
        return;
    MakeSelectedTarget();
    // The request stays at 1 when navigation starts, so the next activation leaves the lists
    // closed. For purpose 4 it is set back to 0 below, and the view is left without starting
    // navigation.
    document->mapDisplayRequest = 1;
    SetReference(0.0f, 0.0f);
    if (document->destinationPurpose != kAroundPlacePurpose) {
        StartNavigation();
        return;
    }
    document->mapDisplayRequest = 0;
    GoBack();
    // Back on the map view, its actions for a place are offered for the point (the map
    // view's PlaceActions, not reachable from here yet).
}

void CPOINearestView::Refresh() {
    const bool chosen = category_.isValid();
    Enable(poiButton_, chosen);
    // For example, a valid category without a point enables the category and point buttons but
    // none of the three actions.
    const bool hasPoi = chosen && TargetHasPoi();
    Enable(startNaviButton_, hasPoi);
    Enable(showMapButton_, hasPoi);
    Enable(saveButton_, hasPoi);
    Enable(categoryButton_, chosen);
    Enable(subCategoryButton_, hasSubCategories_);
    ShowCategoryRow(categoryButton_, category_, AddressSearchResult());
    ShowCategoryRow(subCategoryButton_, subCategory_, category_);
    ShowPoiRow();
    ShowStartText(kAroundPlacePurpose);
}
