#pragma once
// The input popup naming a destination for the favourites: on "Ok" the record takes the
// typed name and goes to the document's favourites storage. A refusal is reported with the
// storage's reason and ends the popup with IDCANCEL: the same name already stored (the
// record gets its former name back) or the same place already stored.

#include "navlib/StoredTargetRecord.h"
#include "ui/dialogs/CVeskInputPopup.h"

class CVeskInputPopupVariant : public CVeskInputPopup {
public:
    static constexpr UINT kSameNameText = 180;
    static constexpr UINT kSamePlaceText = 181;

    // The handle stays the caller's and must outlive the popup.
    CVeskInputPopupVariant(CWnd* parent, StoredTargetHandle* record);

    void OnOK() override;
    void OnCancel() override;

private:
    StoredTargetHandle* record_;
};
