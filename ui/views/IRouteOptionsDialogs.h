#pragma once
// What the route options view needs of the popups, which lie above the views: a list
// popup without edit buttons. The dialogs register their object when the program starts.

#include "platform/WinTypes.h"
#include "ui/views/PopupListItem.h"

#include <cstdint>
#include <vector>

class CWnd;

class IRouteOptionsDialogs {
public:
    virtual ~IRouteOptionsDialogs() = default;
    // The list of the entries, the one whose first number is preselect selected first;
    // answers the popup's result and, with 1 (OK), the chosen entry (may be null).
    virtual INT_PTR ChooseFromList(CWnd* parent, const std::vector<PopupListItemPtr>& entries,
                                   std::int32_t preselect, PopupListItemPtr& chosen) = 0;

    // The registered dialogs, or null.
    static IRouteOptionsDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IRouteOptionsDialogs* dialogs);
};
