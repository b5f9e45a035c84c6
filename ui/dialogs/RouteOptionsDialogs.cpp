/*
 * Offers a list with the row for a given data value selected beforehand, and returns the dialog
 * result together with the selected entry.
 */
#include "ui/dialogs/RouteOptionsDialogs.h"

#include "ui/dialogs/CVeskXtraPopup.h"

INT_PTR RouteOptionsDialogs::ChooseFromList(CWnd* parent,
                                            const std::vector<PopupListItemPtr>& entries,
                                            std::int32_t preselect, PopupListItemPtr& chosen) {
    CVeskXtraPopup popup(parent, XtraPopupSettings{});
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    popup.SelectItemByData(preselect);
    const INT_PTR result = popup.DoModal();
    // Written after a cancel as well, so the caller must check the result before taking the entry
    // as a choice.
    chosen = popup.GetSelectedItem();
    return result;
}
