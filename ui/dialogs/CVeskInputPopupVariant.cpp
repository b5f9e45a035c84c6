/*
 * Writes the confirmed name into the caller's record and offers the record to the favourites. Only
 * a successful add is saved and ends through the base's OnOK; a missing record, a missing storage
 * and each refusal end in OnCancel.
 */
#include "ui/dialogs/CVeskInputPopupVariant.h"

#include "navlib/TargetStorageImpl.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/shell/CStrVanDoc.h"

CVeskInputPopupVariant::CVeskInputPopupVariant(CWnd* parent, StoredTargetHandle* record)
    : CVeskInputPopup(parent), record_(record) {}

void CVeskInputPopupVariant::OnOK() {
    StoredTargetRecord* record = record_ != nullptr ? record_->get() : nullptr;
    if (record == nullptr) {
        OnCancel();
        return;
    }
    // The storage is handed the record itself, so the new name must be in it before the add; the
    // old one is kept for the kSameLabel case to put back.
    const std::wstring oldName = record->label;
    record->label = GetText();
    record->note.clear();
    CStrVanDoc* document = GetDocument();
    // Stays empty without a document, so the IsEmpty test below covers both a missing document and
    // a missing storage.
    vexo::IntfPtr<TargetStorageImpl> favorites;
    if (document != nullptr)
        favorites = document->GetFavorites();
    if (favorites.IsEmpty()) {
        OnCancel();
        return;
    }
    switch (favorites->addStoredTarget(*record_, false)) {
    case TargetStorageImpl::kAdded:
        favorites->save();
        CVeskInputPopup::OnOK();
        return;
    case StoredTargetRecord::kSameLabel: {
        record->label = oldName;
        CMessageBoxDialog box(nullptr, kSameNameText, 0, GetTextModule());
        box.DoModal();
        break;
    }
    case StoredTargetRecord::kSameTarget: {
        CMessageBoxDialog box(nullptr, kSamePlaceText, 0, GetTextModule());
        box.DoModal();
        break;
    }
    default: // not stored at all (a record without country)
        break;
    }
    OnCancel();
}

void CVeskInputPopupVariant::OnCancel() {
    CVeskInputPopup::OnCancel();
}
