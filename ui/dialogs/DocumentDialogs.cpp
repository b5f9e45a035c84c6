#include "ui/dialogs/DocumentDialogs.h"

#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CVeskInputPopupVariant.h"

void DocumentDialogs::UpdateAllDialogs(int hint) {
    CBaseDialog::UpdateAllDialogs(hint);
}

INT_PTR DocumentDialogs::MessageBox(CWnd* parent, UINT textId) {
    CMessageBoxDialog box(parent, textId, 0);
    return box.DoModal();
}

INT_PTR DocumentDialogs::ShowStoreTargetPopup(vexo::IntfPtr<StoredTargetRecord>& record,
                                              CWnd* parent, UINT titleId) {
    CVeskInputPopupVariant popup(parent, &record);
    popup.SetTitle(popup.LoadText(titleId));
    return popup.DoModal();
}

void DocumentDialogs::SetSkinStyle(CSkinStyle* style) {
    CBaseDialog::SetSkinStyle(style);
}
