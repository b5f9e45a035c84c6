#pragma once
// The map view's traffic dialogs (ITrafficDialogs): the on-route question and the progress
// dialog of the route check; and the TMC dialog as the title bar opens it, whose close hands
// the changed decisions to the map view's route check.

#include "framework/core/IntfPtr.h"
#include "navlib/TMCManagerImpl.h"
#include "ui/controls/IStatusServices.h"
#include "ui/views/ITrafficDialogs.h"

class CMapView;

class TrafficDialogs : public ITrafficDialogs {
public:
    INT_PTR AskTmcOnRoute(CWnd* parent, const TMCCollisionEntry& entry) override;
    std::unique_ptr<IViewProgressDialog> ShowTmcProgress(CWnd* parent, UINT templateId,
                                                         const TMCCollisionList& entries) override;

    // The program's map view, or null.
    static CMapView* MapView();
    // The TMC dialog on the manager; after a close the map view checks the route against the
    // decisions it committed.
    static std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent,
                                                         const vexo::IntfPtr<TMCManagerImpl>& tmc);
};
