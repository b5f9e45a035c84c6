/*
 * Lets the user pick a category from a list or search for a place, and returns the selected entry
 * itself instead of a dialog result. An empty pointer stands for a cancelled popup in both
 * methods, so callers test the pointer before using it.
 */
#include "ui/dialogs/PoiViewDialogs.h"

#include "ui/controls/CUnitFormatter.h"
#include "ui/dialogs/CVeskListPopup.h"
#include "ui/dialogs/CVeskSearchPopup.h"

PopupListItemPtr PoiViewDialogs::ChooseFromList(CWnd* parent, const std::wstring& title,
                                                const std::vector<PopupListItemPtr>& entries,
                                                int scrollTo) {
    CVeskListPopup popup(parent, 4);
    if (!title.empty())
        popup.SetTitle(title);
    for (const PopupListItemPtr& entry : entries)
        popup.AddItem(entry);
    // An index outside the list leaves the popup at its initial position: with five entries 0 to 4
    // scroll, while -1 and 5 do not. The sign is tested before the cast, which would turn -1 into
    // a huge number.
    if (scrollTo >= 0 && static_cast<std::size_t>(scrollTo) < entries.size())
        popup.ScrollToItem(static_cast<std::size_t>(scrollTo));
    if (popup.DoModal() != IDOK)
        return PopupListItemPtr();
    return popup.GetSelectedItem();
}

PopupListItemPtr PoiViewDialogs::SearchFor(CWnd* parent, TargetImpl* target, const Search& search) {
    CVeskSearchPopup popup(parent, target);
    // Mode, category, position and units are set before DoModal, which returns only after the
    // search is over.
    popup.SetSearchMode(search.mode);
    popup.SetPoiCategory(search.category);
    popup.SetReferencePosition(search.longitude, search.latitude);
    popup.SetUnits(CUnitFormatter::ImperialUnits(), CUnitFormatter::SecondUnit());
    if (popup.DoModal() != IDOK)
        return PopupListItemPtr();
    return popup.GetSelectedItem();
}
