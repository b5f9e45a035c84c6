/*
 * Edits the sensor sensitivity in copy_, a private copy of the document's display section. The
 * popup changes only the copy; Apply writes it to the section, and Discard and Reload overwrite it
 * from there. The backlight is always set from the copy, so the copy must be up to date before
 * ApplyBacklight runs.
 */
#include "ui/dialogs/CLightSensorPanel.h"

#include "navlib/MapControlImpl.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

CLightSensorPanel::CLightSensorPanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"lightsensorpanelt.ini", owner), document_(document),
      section_(&document->display) {
    copy_.Assign(*section_);
}

CLightSensorPanel::~CLightSensorPanel() {
    DestroyControls();
}

void CLightSensorPanel::CreateControls() {
    CreateRow(sense_, kSenseId);
    // texts_ keeps a pointer to the member, which is why the destructor removes the controls
    // itself.
    texts_.push_back(&warning_);
}

void CLightSensorPanel::OnCommand(UINT id) {
    if (id == kSenseId)
        ChooseSensitivity();
}

void CLightSensorPanel::Apply() {
    CWaitCursor wait;
    // Flushing and setting the backlight happen only when the section reports a change.
    if (section_->ApplyChanged(copy_)) {
        section_->Flush();
        ApplyBacklight();
    }
}

void CLightSensorPanel::Discard() {
    copy_.Assign(*section_);
    // Comes after the copy is restored, so the backlight follows the stored values again.
    ApplyBacklight();
}

void CLightSensorPanel::Reload() {
    copy_.Assign(*section_);
}

void CLightSensorPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(773);
    // Index is level minus 1, and the text ids run downwards: level 1 is 739, level 3 is 737.
    levels_[0] = LoadText(739);
    levels_[1] = LoadText(738);
    levels_[2] = LoadText(737);
}

void CLightSensorPanel::RefreshRows() {
    title_ = LoadText(773);
    sense_.SetLabel(LoadText(765));
    // Any other value keeps the row's value text.
    if (copy_.sense >= 1 && copy_.sense <= 3)
        sense_.SetValue(levels_[copy_.sense - 1]);
    warning_.SetText(LoadText(778));
}

void CLightSensorPanel::ChooseSensitivity() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    // Lists the highest level first. The level is kept in m_value1, so the choice does not depend
    // on the position: the third entry yields 1.
    for (int level = 3; level >= 1; --level) {
        PopupListItemPtr entry(new PopupListItem(levels_[level - 1]));
        entry->m_value1 = level;
        popup.AddItem(entry);
    }
    popup.SelectItemByData(copy_.sense);
    if (popup.DoModal() != IDOK)
        return;
    if (PopupListItemPtr chosen = popup.GetSelectedItem())
        copy_.sense = chosen->m_value1;
    // Reached after every confirmed popup, even if the level stayed the same.
    ReportChange();
}

void CLightSensorPanel::ApplyBacklight() {
    // Day mode is assumed when there is no core or no map control.
    bool night = false;
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (!core.IsEmpty()) {
        vexo::IntfPtr<MapControlImpl> mapControl;
        core->getMapControl(mapControl, false);
        night = mapControl && mapControl->getNightMode();
    }
    document_->SetBacklightForMode(copy_, night);
}
