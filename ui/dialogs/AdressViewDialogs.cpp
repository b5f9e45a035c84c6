/*
 * Runs each popup modally as a local object and copies out its selected item before the popup is
 * destroyed. The item is fetched whatever the dialog result is, so the caller gets both and
 * decides by the result.
 */
#include "ui/dialogs/AdressViewDialogs.h"

#include "ui/dialogs/CVeskSearchPopup.h"
#include "ui/dialogs/CVeskSimpleSearchPopup.h"

INT_PTR AdressViewDialogs::Search(CWnd* parent, TargetImpl* target, int mode,
                                  PopupListItemPtr& chosen) {
    CVeskSearchPopup popup(parent, target);
    popup.SetSearchMode(mode);
    const INT_PTR result = popup.DoModal();
    chosen = popup.GetSelectedItem();
    return result;
}

INT_PTR AdressViewDialogs::ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                       const ListOptions& options, PopupListItemPtr& chosen) {
    CVeskSimpleSearchPopup popup(parent);
    popup.SetMatchMode(options.matchMode);
    popup.SetKeyboardMode(options.keyboardMode);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // Duplicates go and sorting is done once all entries are in; the preselection comes last, so
    // that it is looked up in the final list.
    if (options.removeDuplicates)
        popup.RemoveDuplicates();
    if (options.sort)
        popup.SortItems();
    if (!options.preselect.empty())
        popup.SelectItemByText(options.preselect);
    const INT_PTR result = popup.DoModal();
    chosen = popup.GetSelectedItem();
    return result;
}
