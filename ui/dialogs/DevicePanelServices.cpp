/*
 * Forwards the device panels' requests to whatever document, map view or main window exists at the
 * moment of the call. The targets are looked up anew each time and no pointer is kept, so a
 * request without its document or view does nothing.
 */
#include "ui/dialogs/DevicePanelServices.h"

#include "platform/mfc/CWinApp.h"
#include "ui/dialogs/CAssistantDialog.h"
#include "ui/dialogs/TrafficDialogs.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/CMapView.h"

void DevicePanelServices::StartDemo() {
    if (CStrVanDoc* document = CStrVanDoc::GetCurrent())
        document->StartDemo();
}

void DevicePanelServices::SetDemoTimer(bool run) {
    CMapView* view = TrafficDialogs::MapView();
    if (view == nullptr)
        return;
    if (run)
        view->StartDemoTimer();
    else
        view->StopDemoTimer();
}

void DevicePanelServices::RunFirstRunAssistant(const NavLibCorePtr& core, HINSTANCE module) {
    CWinApp* app = AfxGetApp();
    // Without an application object the assistant gets a null parent.
    CAssistantDialog::RunFirstRunAssistant(app != nullptr ? app->m_pMainWnd : nullptr, core,
                                           module);
}
