/*
 * Edits a private copy of the time zone section: the rows show and change only copy_, and Apply
 * alone hands it to the document. Discard and Reload both refill the copy from the document. The
 * zone row goes through a modal popup whose items carry their index in zones_, which leads back to
 * the chosen zone.
 */
#include "ui/dialogs/CTimeZonePanel.h"

#include "platform/kernel/Kernel.h"
#include "ui/dialogs/CVeskXtraPopup.h"

namespace {

// The display text's offset part, "GMT+01:00" of "(GMT+01:00) Amsterdam".
std::wstring OffsetText(const std::wstring& display) {
    TimeZoneEntry entry;
    entry.SetDisplayText(display);
    return entry.GetOffsetText();
}

} // namespace

CTimeZonePanel::CTimeZonePanel(ISettingsPanelOwner* owner, TimeZoneSection* document)
    : CSettingsPanel(L"timezonepanelt.ini", owner), document_(document) {
    copy_.Assign(*document_);
}

CTimeZonePanel::~CTimeZonePanel() {
    // The rows are members of this class and are gone when the base destructor runs, so their
    // controls are destroyed here.
    DestroyControls();
}

void CTimeZonePanel::CreateControls() {
    CreateRow(zone_, kZoneId);
    CreateRow(daylight_, kDaylightId);
}

void CTimeZonePanel::OnCommand(UINT id) {
    if (id == kDaylightId) {
        copy_.useDaylight = !copy_.useDaylight;
        ReportChange();
    } else if (id == kZoneId) {
        ChooseZone();
    }
}

void CTimeZonePanel::Apply() {
    CWaitCursor wait;
    SYSTEMTIME utc{};
    // Taken before the zone changes, so that the same UTC time can be set again afterwards. If
    // ApplyChanged returns false, neither the section is flushed nor the clock touched.
    GetSystemTime(&utc);
    if (document_->ApplyChanged(copy_)) {
        document_->Flush();
        SetSystemTime(&utc);
    }
}

void CTimeZonePanel::Discard() {
    copy_.Assign(*document_);
}

void CTimeZonePanel::Reload() {
    copy_.Assign(*document_);
}

void CTimeZonePanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(305);
}

void CTimeZonePanel::RefreshRows() {
    daylight_.SetLabel(LoadText(304));
    daylight_.SetValue(LoadText(copy_.useDaylight ? 46 : 47, kValueRoom));
    zone_.SetLabel(LoadText(303));
    zone_.SetValue(OffsetText(copy_.displayName));
}

void CTimeZonePanel::ChooseZone() {
    zones_.Rebuild();
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    popup.SetMultiLineMode(true);
    const std::vector<TimeZoneEntry>& zones = zones_.Zones();
    for (std::size_t i = 0; i < zones.size(); ++i) {
        PopupListItemPtr entry(
            new PopupListItem(zones[i].GetOffsetText(), zones[i].GetDisplayText()));
        // The zone is found again by its place in the list, which lives as long as the popup.
        entry->m_value1 = static_cast<std::int32_t>(i);
        popup.AddItem(entry);
    }
    // A negative index means that the copy matches no zone in the list; the popup then opens
    // without a preset.
    if (const int preset = zones_.FindLast(copy_); preset >= 0)
        popup.SelectItem(static_cast<std::size_t>(preset));
    if (popup.DoModal() != IDOK)
        return;
    if (PopupListItemPtr chosen = popup.GetSelectedItem(); !chosen.IsEmpty()) {
        const auto index = static_cast<std::size_t>(chosen->m_value1);
        if (index < zones.size()) {
            copy_.AssignFromZone(zones[index]);
            RefreshRows();
        }
    }
    // Reached after OK even if the same zone was picked again; a cancel has returned above.
    owner_->SetPanelChanged(true);
}
