/*
 * Lets the driver edit backlight levels and modes in a private copy of the display section. A
 * row's command opens a popup list, whose confirmed choice goes into the copy and is reported to
 * the owner. Apply writes the copy to the section, while Discard refills it from there and sets
 * the device back. SetResourceModule has to run before rows are refreshed or modes chosen, since
 * it loads the mode texts.
 */
#include "ui/dialogs/CBrightnessPanel.h"

#include "navlib/MapControlImpl.h"
#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

#include <string>

// The section is part of the document, so the document must not be null and has to outlive the
// panel.
CBrightnessPanel::CBrightnessPanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner,
                                   CStrVanDoc* document)
    : CSettingsPanel(layoutFile, owner), document_(document), section_(&document->display) {
    copy_.Assign(*section_);
}

CBrightnessPanel::~CBrightnessPanel() {
    DestroyControls();
}

void CBrightnessPanel::CreateControls() {
    CreateRow(day_, kDayId);
    CreateRow(night_, kNightId);
    CreateRow(brightnessMode_, kBrightnessModeId);
    CreateRow(mapStyle_, kMapStyleId);
}

void CBrightnessPanel::OnCommand(UINT id) {
    switch (id) {
    case kDayId:
        ChooseLevel(copy_.brightnessDay);
        break;
    case kNightId:
        ChooseLevel(copy_.brightnessNight);
        break;
    case kMapStyleId:
        ChooseMode(copy_.changeMapStyle, false);
        break;
    case kBrightnessModeId:
        ChooseMode(copy_.changeBrightness, true);
        break;
    default:
        break;
    }
}

void CBrightnessPanel::Apply() {
    CWaitCursor wait;
    // Without a difference between copy and section, nothing is flushed and the device is not
    // touched.
    if (section_->ApplyChanged(copy_)) {
        section_->Flush();
        ApplyToDevice();
    }
}

// Choices may already have reached the device as a preview, so refilling the copy is not enough;
// Reload, by contrast, leaves the device alone.
void CBrightnessPanel::Discard() {
    copy_.Assign(*section_);
    ApplyToDevice();
}

void CBrightnessPanel::Reload() {
    copy_.Assign(*section_);
}

void CBrightnessPanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(774);
    // The index is the stored mode value, so the order matters and does not follow the text ids.
    modes_[0] = LoadText(783);
    modes_[1] = LoadText(784);
    modes_[2] = LoadText(782);
}

void CBrightnessPanel::RefreshRows() {
    day_.SetLabel(LoadText(306));
    day_.SetValue(std::to_wstring(copy_.brightnessDay));
    night_.SetLabel(LoadText(307));
    night_.SetValue(std::to_wstring(copy_.brightnessNight));
    brightnessMode_.SetLabel(LoadText(766));
    SetModeValue(brightnessMode_, copy_.changeBrightness);
    mapStyle_.SetLabel(LoadText(767));
    SetModeValue(mapStyle_, copy_.changeMapStyle);
}

CSplitButton& CBrightnessPanel::Row(UINT id) {
    switch (id) {
    case kDayId:
        return day_;
    case kNightId:
        return night_;
    case kMapStyleId:
        return mapStyle_;
    // Answers for kBrightnessModeId and also for an unknown id.
    default:
        return brightnessMode_;
    }
}

void CBrightnessPanel::SetModeValue(CSplitButton& row, int mode) {
    // Another value keeps the row's text.
    if (mode >= 0 && mode <= 2)
        row.SetValue(modes_[mode]);
}

// The level is a reference into the copy and is written only on IDOK. Scrolling changes just the
// backlight.
void CBrightnessPanel::ChooseLevel(int& level) {
    // The light-sensor thread leaves the backlight alone while the list is open.
    const int remembered = section_->changeBrightness;
    document_->SetChangeBrightness(0);
    {
        CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
        for (int value = 8; value >= 1; --value) {
            PopupListItemPtr entry(new PopupListItem(std::to_wstring(value)));
            entry->m_value1 = value;
            popup.AddItem(entry);
        }
        // Selected before the handler is attached, so the starting level is set explicitly below.
        popup.SelectItemByData(level);
        popup.SelectionEvent.push_back([this](const PopupListItemPtr& entry) {
            if (entry)
                document_->SetBacklightLevel(static_cast<DWORD>(entry->m_value1));
        });
        document_->SetBacklightLevel(static_cast<DWORD>(level));
        if (popup.DoModal() == IDOK) {
            if (PopupListItemPtr chosen = popup.GetSelectedItem())
                level = chosen->m_value1;
            ReportChange();
        }
    }
    document_->SetChangeBrightness(remembered);
    // After a cancel this takes the preview back: with day mode and level 5 in the copy, having
    // scrolled to 2, the backlight returns to 5.
    ApplyToDevice();
}

// A cancelled list leaves copy and owner untouched. The map style is passed with false, so
// choosing it does not change the map at once.
void CBrightnessPanel::ChooseMode(int& mode, bool applyToDevice) {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (int value = 0; value <= 2; ++value) {
        PopupListItemPtr entry(new PopupListItem(modes_[value]));
        entry->m_value1 = value;
        popup.AddItem(entry);
    }
    popup.SelectItemByData(mode);
    if (popup.DoModal() != IDOK)
        return;
    if (PopupListItemPtr chosen = popup.GetSelectedItem())
        mode = chosen->m_value1;
    ReportChange();
    if (applyToDevice)
        ApplyToDevice();
}

// Sends both settings, so a map style chosen earlier also takes effect when a level or brightness
// mode is chosen. Mode 2 sends nothing: with changeBrightness 1 and brightnessNight 3 the
// backlight goes to 3, with 2 it keeps its level.
void CBrightnessPanel::ApplyToDevice() {
    const NavLibCorePtr& core = document_->GetNavLibCore();
    if (copy_.changeMapStyle != 2 && !core.IsEmpty()) {
        vexo::IntfPtr<MapControlImpl> mapControl;
        core->getMapControl(mapControl, false);
        if (mapControl)
            mapControl->setNightMode(copy_.changeMapStyle == 1);
    }
    if (copy_.changeBrightness == 0)
        document_->SetBacklightLevel(static_cast<DWORD>(copy_.brightnessDay));
    else if (copy_.changeBrightness == 1)
        document_->SetBacklightLevel(static_cast<DWORD>(copy_.brightnessNight));
}
