/*
 * Edits copy_, a working copy of the section behind document_, so that the rows can change without
 * touching the document. A command changes one field of the copy and calls ReportChange;
 * RefreshRows turns the fields into captions, Apply passes the copy on for the document, and
 * Discard and Reload take the document's values again. The document is read in the constructor, so
 * it must not be null, and it must outlive the panel.
 */
#include "ui/dialogs/CAutoModePanel.h"

#include "ui/dialogs/CVeskXtraPopup.h"

#include <utility>

CAutoModePanel::CAutoModePanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner,
                               AutomodeSection* document)
    : CSettingsPanel(layoutFile, owner), document_(document) {
    copy_.Assign(*document_);
}

CAutoModePanel::~CAutoModePanel() {
    // Done here because the row buttons are members of this class and are gone before the base's
    // destructor runs.
    DestroyControls();
}

void CAutoModePanel::CreateControls() {
    CreateRow(autozoom2D_, kAutozoom2DId);
    CreateRow(autozoom3D_, kAutozoom3DId);
    CreateRow(mode_, kModeId);
    CreateRow(north_, kNorthId);
}

void CAutoModePanel::OnCommand(UINT id) {
    switch (id) {
    case kModeId:
        ToggleMode();
        break;
    case kAutozoom3DId:
        ToggleAutozoom3D();
        break;
    case kAutozoom2DId:
        ChooseAutozoom2D();
        break;
    case kNorthId:
        copy_.north2d = !copy_.north2d;
        ReportChange();
        break;
    default:
        break;
    }
}

void CAutoModePanel::Apply() {
    ApplyCopy(*document_, copy_);
}

void CAutoModePanel::Discard() {
    copy_.Assign(*document_);
}

void CAutoModePanel::Reload() {
    copy_.Assign(*document_);
}

void CAutoModePanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(79);
}

void CAutoModePanel::RefreshRows() {
    title_ = LoadText(79);
    off_ = LoadText(47);
    on_ = LoadText(46);
    highZoom_ = LoadText(53);
    medZoom_ = LoadText(51);
    lowZoom_ = LoadText(52);
    map2D_ = LoadText(348);
    map3D_ = LoadText(56);
    const std::wstring automatic = LoadText(57);

    // A value outside the listed ones keeps the row's value text.
    autozoom2D_.SetLabel(map2D_ + L" " + automatic);
    // Uses the same pairing of values and texts as ChooseAutozoom2D; the two must change together.
    switch (copy_.autoZoom2d) {
    case 0:
        autozoom2D_.SetValue(highZoom_);
        break;
    case 1:
        autozoom2D_.SetValue(medZoom_);
        break;
    case 2:
        autozoom2D_.SetValue(lowZoom_);
        break;
    case 3:
        autozoom2D_.SetValue(off_);
        break;
    default:
        break;
    }
    autozoom3D_.SetLabel(map3D_ + L" " + automatic);
    // Whatever is not 3 shows as on, so 0 and 2 do too.
    autozoom3D_.SetValue(copy_.autoZoom3d == 3 ? off_ : on_);
    mode_.SetLabel(LoadText(772));
    if (copy_.mode == 0)
        mode_.SetValue(map2D_);
    else if (copy_.mode == 1)
        mode_.SetValue(map3D_);
    north_.SetLabel(LoadText(350));
    north_.SetValue(LoadText(copy_.north2d ? 54 : 55));
}

CSplitButton& CAutoModePanel::Row(UINT id) {
    switch (id) {
    case kModeId:
        return mode_;
    case kAutozoom3DId:
        return autozoom3D_;
    case kAutozoom2DId:
        return autozoom2D_;
    // A reference has to be returned, so an id not listed yields the north row.
    default:
        return north_;
    }
}

void CAutoModePanel::ToggleMode() {
    // A mode other than 0 or 1 stays as it is.
    if (copy_.mode == 0)
        copy_.mode = 1;
    else if (copy_.mode == 1)
        copy_.mode = 0;
    ReportChange();
}

void CAutoModePanel::ToggleAutozoom3D() {
    // On is written as 1: a stored 2 becomes 3, then 1.
    copy_.autoZoom3d = copy_.autoZoom3d == 3 ? 1 : 3;
    ReportChange();
}

void CAutoModePanel::ChooseAutozoom2D() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (auto [text, value] : {std::pair{47u, 3}, {52u, 2}, {51u, 1}, {53u, 0}}) {
        PopupListItemPtr entry(new PopupListItem(LoadText(text)));
        // The entry carries its setting, so the choice does not depend on the position in the
        // list: the third entry, text 51, stores 1.
        entry->m_value1 = value;
        popup.AddItem(entry);
    }
    popup.SelectItemByData(copy_.autoZoom2d);
    // Cancelling leaves the copy alone and reports no change.
    if (popup.DoModal() != IDOK)
        return;
    if (PopupListItemPtr chosen = popup.GetSelectedItem())
        copy_.autoZoom2d = chosen->m_value1;
    ReportChange();
}
