#pragma once
// What the address view needs of the popups, which lie above the views: the search popup
// for a city or a street, and a search popup over entries the view fills in. The dialogs
// register their object when the program starts.

#include "platform/WinTypes.h"
#include "ui/views/PopupListItem.h"

#include <string>
#include <vector>

class CWnd;
class TargetImpl;

class IAdressViewDialogs {
public:
    static constexpr int kCitySearch = 1;
    static constexpr int kStreetSearch = 2;

    // How a filled popup shows its entries.
    struct ListOptions {
        // 1: the entries that begin with the typed text; 2: then those that hold it further in.
        int matchMode = 1;
        // 1: the numbers pad.
        int keyboardMode = 1;
        // Neighbouring entries of equal texts are shown once.
        bool removeDuplicates = false;
        // By the entries' folded texts.
        bool sort = false;
        // The entry of this text is selected first; empty: none.
        std::wstring preselect;
    };

    virtual ~IAdressViewDialogs() = default;
    // The search popup in the mode over the target's country and city (the target may be
    // null); answers the popup's result and, with 1 (OK), the chosen entry (may be null).
    virtual INT_PTR Search(CWnd* parent, TargetImpl* target, int mode,
                           PopupListItemPtr& chosen) = 0;
    // The popup of the entries; answers its result and, with 1 (OK), the chosen entry.
    virtual INT_PTR ChooseEntry(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                const ListOptions& options, PopupListItemPtr& chosen) = 0;

    // The registered dialogs, or null.
    static IAdressViewDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IAdressViewDialogs* dialogs);
};
