#pragma once
// The views' route calculation dialogs (IRouteCalculationDialogs): the wait-for-GPS dialog
// fed by the GPS manager's updates while it runs, the progress dialogs, and the skinned
// message box of a composed text.

#include "ui/views/IRouteCalculationDialogs.h"

class RouteCalculationDialogs : public IRouteCalculationDialogs {
public:
    INT_PTR WaitForGps(CWnd* parent, UINT textId, GPSManagerImpl& gps) override;
    std::unique_ptr<IViewProgressDialog> ShowProgress(CWnd* parent, UINT templateId,
                                                      bool multiPart) override;
    INT_PTR MessageBoxText(CWnd* parent, const std::wstring& text, const std::wstring& caption,
                           UINT type) override;
};
