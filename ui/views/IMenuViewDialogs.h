#pragma once
// What the main menu and the destination menu need of the popups and dialogs, which lie
// above the views: the old-map notice, the country choice, the list of stored or recent
// targets and the naming popup of a favourite. The program registers the dialogs'
// implementation; without one each answers IDCANCEL and shows nothing.

#include "navlib/StoredTargetRecord.h"
#include "platform/WinTypes.h"
#include "ui/views/PopupListItem.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

class IMenuViewDialogs {
public:
    virtual ~IMenuViewDialogs() = default;

    // The notice that the map data may be out of date: IDYES, IDNO (not to be shown again)
    // or IDCANCEL.
    virtual INT_PTR ShowOldMapNotice(CWnd* parent) = 0;

    // The country (or federal state) choice: a simple search popup whose "ShowList" button
    // opens the plain list, with the entries in the order given, the match mode of its
    // filter, and the entry showing the preselected text chosen (none when it is empty).
    // chosen: the selected entry when the popup ends with IDOK.
    virtual INT_PTR ChooseCountry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                  int matchMode, const std::wstring& preselect,
                                  PopupListItemPtr& chosen) = 0;

    // The list of the favourites or of the recent targets, with "delete" on both, "edit"
    // (rename) on the favourites and "Save" (store as a favourite) on the recent targets.
    // While it is open the handlers get the entry the driver edits or deletes (the popup has
    // asked before a deletion and drops the entry itself). chosen: the selected entry when
    // the popup ends with IDOK.
    struct TargetListHandlers {
        std::function<void(const PopupListItemPtr&)> edit;
        std::function<void(const PopupListItemPtr&)> remove;
    };
    virtual INT_PTR ShowTargetList(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                   bool favourites, const TargetListHandlers& handlers,
                                   PopupListItemPtr& chosen) = 0;

    // The destination naming popup preset with the record's name: on "Ok" it stores the
    // record in the favourites under the typed name (IDOK); a refusal ends it with IDCANCEL.
    virtual INT_PTR RenameFavourite(CWnd* parent, StoredTargetHandle& record) = 0;

    // The registered dialogs, or null.
    static IMenuViewDialogs* Get();
    // The object must outlive its registration; null removes it.
    static void Set(IMenuViewDialogs* dialogs);
};
