/*
 * Edits the voice volume on a private copy of the document's volume section, while the device
 * itself follows the list at once. The popup's selection event leads to OnVolumePreview, which
 * sets the device and compares the level with lastLevel_ to pick a prompt. A new choice lands in
 * copy_ and reaches the section only through Apply. wasMuted_ carries the mute state from the
 * opening of the popup to the restore that follows a cancel or a discard.
 */
#include "ui/dialogs/CVolumePanel.h"

#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <string>

namespace {

std::wstring LevelText(int level) {
    return std::to_wstring(level) + L" %";
}

} // namespace

CVolumePanel::CVolumePanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"volumepanelt.ini", owner), document_(document), section_(&document->volume) {
    copy_.Assign(*section_);
}

CVolumePanel::~CVolumePanel() {
    DestroyControls();
}

void CVolumePanel::CreateControls() {
    CreateRow(volume_, kVolumeId);
}

void CVolumePanel::OnCommand(UINT id) {
    if (id == kVolumeId)
        ChooseVolume();
}

void CVolumePanel::Apply() {
    ApplyCopy(*section_, copy_);
}

// The copy is refilled first because RestoreDevice takes its level from there: with 50 stored and
// 70 chosen, copy_ returns to 50 and then the device does.
void CVolumePanel::Discard() {
    copy_.Assign(*section_);
    RestoreDevice();
}

void CVolumePanel::Reload() {
    copy_.Assign(*section_);
}

void CVolumePanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(88);
}

void CVolumePanel::OnKeyLouder() {
    copy_.Assign(*section_);
    ReportChange();
}

void CVolumePanel::OnKeyQuieter() {
    copy_.Assign(*section_);
    ReportChange();
}

void CVolumePanel::RefreshRows() {
    title_ = LoadText(88);
    volume_.SetLabel(LoadText(78));
    volume_.SetValue(LevelText(copy_.volume));
}

void CVolumePanel::ChooseVolume() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    popup.SelectionEvent.push_back(
        [this](const PopupListItemPtr& entry) { OnVolumePreview(entry.get()); });
    // Read before a row is selected, since a selection already sets the device through the
    // preview.
    wasMuted_ = document_->IsMuted();
    for (int level = 100; level >= 0; level -= 10) {
        PopupListItemPtr entry(new PopupListItem(LevelText(level)));
        entry->m_value1 = level;
        popup.AddItem(entry);
    }
    // Selecting the stored level plays it without a prompt.
    lastLevel_ = copy_.volume;
    // Rows are matched by their text, so 70 finds "70 %" while a level such as 75 has no row of
    // its own.
    popup.SelectItemByText(LevelText(copy_.volume));
    if (popup.DoModal() != IDOK) {
        RestoreDevice();
        return;
    }
    PopupListItemPtr chosen = popup.GetSelectedItem();
    if (chosen.IsEmpty())
        return;
    if (chosen->m_value1 != copy_.volume) {
        // The device keeps the new level; a later Discard mutes it again when it was muted.
        copy_.volume = chosen->m_value1;
        ReportChange();
    } else if (wasMuted_) {
        document_->Mute();
        wasMuted_ = false;
    }
}

void CVolumePanel::OnVolumePreview(const PopupListItem* entry) {
    if (entry == nullptr)
        return;
    const int level = entry->m_value1;
    SetDeviceVolume(level);
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (!core.IsEmpty()) {
        // Going from 50 to 60 speaks the louder prompt, from 60 to 50 the quieter one, and an
        // equal level neither.
        if (level > lastLevel_)
            core->announceLouder();
        else if (level < lastLevel_)
            core->announceQuieter();
    }
    lastLevel_ = level;
}

void CVolumePanel::SetDeviceVolume(int level) {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (!core.IsEmpty())
        core->setVolume(level);
}

void CVolumePanel::RestoreDevice() {
    SetDeviceVolume(copy_.volume);
    // The flag is used up here, so a second restore does not mute the device again.
    if (wasMuted_) {
        document_->Mute();
        wasMuted_ = false;
    }
}
