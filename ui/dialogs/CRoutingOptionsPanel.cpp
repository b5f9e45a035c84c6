/*
 * Edits routing settings on a private copy and writes them to the document only in Apply. A row
 * press either toggles a preference or opens a popup; both change copy_, tell the owner that the
 * panel has changed and call UpdateRows. UpdateRows does more than display: it also corrects the
 * copy where the selected profile demands it.
 */
#include "ui/dialogs/CRoutingOptionsPanel.h"

#include "ui/dialogs/CVeskXtraPopup.h"

CRoutingOptionsPanel::CRoutingOptionsPanel(ISettingsPanelOwner* owner,
                                           RoutingOptionsSection* document)
    : CSettingsPanel(L"routingoptionspanelt.ini", owner), document_(document) {
    // The document is dereferenced at once, so it must not be null, and it must outlive the panel
    // because Apply, Discard and Reload use it again.
    copy_.Assign(*document_);
}

CRoutingOptionsPanel::~CRoutingOptionsPanel() {
    // The rows are members of this class, so their windows are destroyed here, while the members
    // still exist.
    DestroyControls();
}

void CRoutingOptionsPanel::CreateControls() {
    CreateRow(profile_, kProfileId);
    CreateRow(routeType_, kRouteTypeId);
    CreateRow(highway_, kHighwayId);
    CreateRow(ferry_, kFerryId);
    CreateRow(toll_, kTollId);
}

void CRoutingOptionsPanel::OnCommand(UINT id) {
    switch (id) {
    case kProfileId:
        ChooseProfile();
        break;
    case kRouteTypeId:
        ChooseRouteType();
        break;
    case kHighwayId:
        Toggle(copy_.highwayPref);
        break;
    case kFerryId:
        Toggle(copy_.ferryPref);
        break;
    case kTollId:
        Toggle(copy_.tollroadPref);
        break;
    default:
        break;
    }
}

void CRoutingOptionsPanel::Apply() {
    ApplyCopy(*document_, copy_);
}

void CRoutingOptionsPanel::Discard() {
    // Drops every edit by copying the document again; the rows show the old values only after the
    // next UpdateRows.
    copy_.Assign(*document_);
}

void CRoutingOptionsPanel::Reload() {
    copy_.Assign(*document_);
}

void CRoutingOptionsPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(87);
}

void CRoutingOptionsPanel::RefreshRows() {
    title_ = LoadText(87);
    profile_.SetLabel(LoadText(77));
    routeType_.SetLabel(LoadText(37));
    highway_.SetLabel(LoadText(34));
    ferry_.SetLabel(LoadText(35));
    toll_.SetLabel(LoadText(36));
    yes_ = LoadText(46);
    no_ = LoadText(47);
    // The index is the route type minus 1, and the text ids do not follow that order: type 2 shows
    // text 40 and type 3 shows text 39.
    types_[0] = LoadText(38);
    types_[1] = LoadText(40);
    types_[2] = LoadText(39);
    // Comes last because it shows the yes, no and type texts loaded above.
    UpdateRows();
}

CSplitButton& CRoutingOptionsPanel::Row(UINT id) {
    switch (id) {
    case kProfileId:
        return profile_;
    case kRouteTypeId:
        return routeType_;
    case kHighwayId:
        return highway_;
    case kFerryId:
        return ferry_;
    // Any id other than the four above yields the toll row.
    default:
        return toll_;
    }
}

bool CRoutingOptionsPanel::IsValidProfile(int index) const {
    // The range is tested first, so the table is not accessed with a bad index.
    return index >= 0 && index < SpeedprofileSection::kTableCount &&
           copy_.speedProfiles.GetProfileTableAt(index).valid != 0;
}

void CRoutingOptionsPanel::UpdateRows() {
    SpeedprofileSection& profiles = copy_.speedProfiles;
    // An index that is out of range or marks an unused table falls back to 0 in the copy.
    if (!IsValidProfile(profiles.selectedIndex))
        profiles.selectedIndex = 0;
    profile_.SetValue(profiles.GetProfileTableAt(profiles.selectedIndex).name);
    // Profiles 5 to 7 fix the route type and forbid motorways.
    const bool fixed = profiles.selectedIndex >= 5 && profiles.selectedIndex <= 7;
    if (fixed) {
        copy_.routeType = 3;
        copy_.highwayPref = 0.0f;
    }
    // The rows can be refreshed before their windows exist. CreateControls makes both rows
    // together, so testing one covers the other.
    if (routeType_.GetSafeHwnd() != nullptr) {
        routeType_.EnableWindow(!fixed);
        highway_.EnableWindow(!fixed);
    }
    // Another route type keeps the row's text.
    if (copy_.routeType >= 1 && copy_.routeType <= 3)
        routeType_.SetValue(types_[copy_.routeType - 1]);
    // Any value other than 0 reads as yes, so 0.5 does too.
    highway_.SetValue(copy_.highwayPref == 0.0f ? no_ : yes_);
    ferry_.SetValue(copy_.ferryPref == 0.0f ? no_ : yes_);
    toll_.SetValue(copy_.tollroadPref == 0.0f ? no_ : yes_);
}

void CRoutingOptionsPanel::Toggle(float& preference) {
    // Only exactly 1 turns into 0; any other value becomes 1.
    preference = preference == 1.0f ? 0.0f : 1.0f;
    owner_->SetPanelChanged(true);
    UpdateRows();
}

void CRoutingOptionsPanel::ChooseProfile() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (int i = 0; i < SpeedprofileSection::kTableCount; ++i)
        if (IsValidProfile(i)) {
            PopupListItemPtr entry(
                new PopupListItem(copy_.speedProfiles.GetProfileTableAt(i).name));
            // Invalid tables are skipped, so the position in the list is not the table index and
            // each entry carries its own. If only tables 0, 2 and 5 are valid, the third entry
            // holds 5.
            entry->m_value1 = i;
            popup.AddItem(entry);
        }
    popup.SelectItemByData(copy_.speedProfiles.selectedIndex);
    if (popup.DoModal() != IDOK)
        return;
    PopupListItemPtr chosen = popup.GetSelectedItem();
    // A popup confirmed without a selection changes nothing.
    if (!chosen)
        return;
    copy_.speedProfiles.selectedIndex = chosen->m_value1;
    // The defaults go in before UpdateRows, so for profiles 5 to 7 the fixed route type and the
    // motorway ban have the last word.
    copy_.ApplyProfileDefaults(copy_.profileOptions[chosen->m_value1]);
    owner_->SetPanelChanged(true);
    UpdateRows();
}

void CRoutingOptionsPanel::ChooseRouteType() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (int type = 1; type <= 3; ++type) {
        PopupListItemPtr entry(new PopupListItem(types_[type - 1]));
        // The entry carries the type itself, 1 to 3, while its text comes from index type - 1.
        entry->m_value1 = type;
        popup.AddItem(entry);
    }
    popup.SelectItemByData(copy_.routeType);
    if (popup.DoModal() != IDOK)
        return;
    PopupListItemPtr chosen = popup.GetSelectedItem();
    if (!chosen)
        return;
    copy_.routeType = chosen->m_value1;
    owner_->SetPanelChanged(true);
    UpdateRows();
}
