/*
 * Builds each menu popup on the stack, fills it, runs it modally and copies the choice out before
 * it is destroyed. The choosing methods write to the caller's chosen entry only on IDOK, so after
 * another result it still holds what it held before the call.
 */
#include "ui/dialogs/MenuViewDialogs.h"

#include "ui/dialogs/COldMapDialog.h"
#include "ui/dialogs/CVeskInputPopupVariant.h"
#include "ui/dialogs/CVeskSimpleSearchPopup.h"
#include "ui/dialogs/CVeskXtraPopup.h"

INT_PTR MenuViewDialogs::ShowOldMapNotice(CWnd* parent) {
    COldMapDialog notice(parent);
    return notice.DoModal();
}

INT_PTR MenuViewDialogs::ChooseCountry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                       int matchMode, const std::wstring& preselect,
                                       PopupListItemPtr& chosen) {
    CVeskSimpleSearchPopup popup(parent);
    // "ShowList" opens the plain list popup.
    popup.SetListKind(0);
    popup.SetMatchMode(matchMode);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // Comes after the rows are added, because the text is looked up among the items shown.
    if (!preselect.empty())
        popup.SelectShownItemByText(preselect.c_str());
    const INT_PTR result = popup.DoModal();
    if (result == IDOK)
        chosen = popup.GetSelectedItem();
    return result;
}

INT_PTR MenuViewDialogs::ShowTargetList(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                        bool favourites, const TargetListHandlers& handlers,
                                        PopupListItemPtr& chosen) {
    XtraPopupSettings settings;
    settings.editButtons = true;
    // The recent targets' edit button stores one as a favourite ("Save").
    settings.save = !favourites;
    CVeskXtraPopup popup(parent, settings);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // Only handlers that are set are added, so a caller may leave out either one.
    if (handlers.edit)
        popup.EditEvent.push_back(handlers.edit);
    if (handlers.remove)
        popup.DeleteEvent.push_back(handlers.remove);
    const INT_PTR result = popup.DoModal();
    if (result == IDOK)
        chosen = popup.GetSelectedItem();
    return result;
}

INT_PTR MenuViewDialogs::RenameFavourite(CWnd* parent, StoredTargetHandle& record) {
    // The label is read through the record below, so an empty handle ends here as a cancel,
    // without a popup.
    if (!record)
        return IDCANCEL;
    CVeskInputPopupVariant popup(parent, &record);
    popup.SetText(record->label);
    return popup.DoModal();
}
