/*
 * Edits a pending language index, language_, which stays apart from the document's language until
 * Apply passes it on. Discard and Reload drop the pending choice by reading the document again.
 * The popup works with indexes, and GetLanguageName turns them into texts for both the list and
 * the row.
 */
#include "ui/dialogs/CLanguagePanel.h"

#include "ui/dialogs/CVeskXtraPopup.h"
#include "ui/shell/CStrVanDoc.h"

// The document is read during construction, so it must not be null.
CLanguagePanel::CLanguagePanel(ISettingsPanelOwner* owner, CStrVanDoc* document)
    : CSettingsPanel(L"languagepanelt.ini", owner), document_(document),
      language_(document->GetLanguage()) {}

CLanguagePanel::~CLanguagePanel() {
    DestroyControls();
}

void CLanguagePanel::CreateControls() {
    CreateRow(row_, kLanguageId);
}

void CLanguagePanel::OnCommand(UINT id) {
    if (id == kLanguageId)
        ChooseLanguage();
}

void CLanguagePanel::Apply() {
    document_->SetLanguage(language_);
}

void CLanguagePanel::Discard() {
    language_ = document_->GetLanguage();
}

void CLanguagePanel::Reload() {
    language_ = document_->GetLanguage();
}

void CLanguagePanel::SetResourceModule(HINSTANCE module) {
    resourceModule_ = module;
    title_ = LoadText(789);
}

void CLanguagePanel::RefreshRows() {
    title_ = LoadText(789);
    row_.SetLabel(LoadText(60));
    row_.SetValue(GetLanguageName(language_));
}

std::wstring CLanguagePanel::GetLanguageName(int index) const {
    if (index == 1)
        return LoadText(62);
    if (index == 2)
        return LoadText(61);
    // Two runs of indexes map to consecutive texts: 3 to 13 give 461 to 471, and 20 to 26 give 472
    // to 478. The indexes 14 to 19 have no name.
    if (index >= 3 && index <= 13)
        return LoadText(static_cast<UINT>(461 + index - 3));
    if (index >= 20 && index <= 26)
        return LoadText(static_cast<UINT>(472 + index - 20));
    return L"Unknown Language";
}

void CLanguagePanel::ChooseLanguage() {
    CVeskXtraPopup popup(owner_->GetPanelWindow(), XtraPopupSettings{});
    for (int index : document_->ListSoundPackLanguages()) {
        PopupListItemPtr entry(new PopupListItem(GetLanguageName(index), GetLanguageName(index)));
        // The index travels with the entry, because sorting changes the positions.
        entry->m_value1 = index;
        popup.AddItem(entry);
    }
    popup.SortItems();
    popup.SelectItemByData(language_);
    if (popup.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    PopupListItemPtr chosen = popup.GetSelectedItem();
    // Choosing the current language again changes nothing and reports nothing to the owner.
    if (chosen && chosen->m_value1 != language_) {
        language_ = chosen->m_value1;
        RefreshRows();
        row_.SetFocus();
        owner_->SetPanelChanged(true);
    }
}
