#pragma once
// What the map view needs of the popups, which lie above the views: the address action
// popup for a place picked on the map. The dialogs register their object when the program
// starts; without one the map view offers no actions.

#include "navlib/TargetImpl.h"
#include "platform/mfc/CWnd.h"

#include <cstdint>

class IMapViewDialogs {
public:
    virtual ~IMapViewDialogs() = default;
    // Shows the place's address with its actions, modally; answers the popup's result and,
    // after IDOK, the chosen action (1 navigate, 2 points of interest near it, 3 store it,
    // 4 append it to the route, 5 insert it into the route, 6 use it for the settings).
    virtual INT_PTR ShowPlaceActions(CWnd* parent, const TargetHandle& target,
                                     std::int32_t& action) = 0;

    // The registered dialogs, or null.
    static IMapViewDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IMapViewDialogs* dialogs);
};
