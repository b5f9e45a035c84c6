#pragma once
// What the map view's traffic handshake needs of the dialogs, which lie above the views: the
// question about one message on the route and the progress dialog of the route check. The
// dialogs register their object when the program starts.

#include "traffic/TMCMessage.h"
#include "ui/views/IRouteCalculationDialogs.h"

#include <memory>

class CWnd;

class ITrafficDialogs {
public:
    virtual ~ITrafficDialogs() = default;
    // The on-route dialog for the entry, modal over the parent: 1 follows the recommendation,
    // 5 ignores it, anything else closed it otherwise.
    virtual INT_PTR AskTmcOnRoute(CWnd* parent, const TMCCollisionEntry& entry) = 0;
    // The TMC progress dialog, modeless over the parent from the template, showing the first
    // three entries; shown and painted. Null when it cannot be made.
    virtual std::unique_ptr<IViewProgressDialog>
    ShowTmcProgress(CWnd* parent, UINT templateId, const TMCCollisionList& entries) = 0;

    // The registered dialogs, or null.
    static ITrafficDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(ITrafficDialogs* dialogs);
};
