/*
 * Connects the dialog classes to the interfaces through which the shell, the document and the
 * views open them. Install creates one object per interface and hands its address to that
 * interface's Set, so it has to run before a caller asks for a dialog. The remaining methods pass
 * requests on to CBaseDialog, the message box or TrafficDialogs.
 */
#include "ui/dialogs/DialogServices.h"

#include "ui/dialogs/AdressViewDialogs.h"
#include "ui/dialogs/CBaseDialog.h"
#include "ui/dialogs/CGpsDialog.h"
#include "ui/dialogs/CMessageBoxDialog.h"
#include "ui/dialogs/CTmcDialog.h"
#include "ui/dialogs/DevicePanelServices.h"
#include "ui/dialogs/DocumentDialogs.h"
#include "ui/dialogs/MapViewDialogs.h"
#include "ui/dialogs/MenuViewDialogs.h"
#include "ui/dialogs/PoiViewDialogs.h"
#include "ui/dialogs/PreferencesDialogs.h"
#include "ui/dialogs/RouteCalculationDialogs.h"
#include "ui/dialogs/RouteOptionsDialogs.h"
#include "ui/dialogs/RouteViewDialogs.h"
#include "ui/dialogs/TrafficDialogs.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/shell/ShellStatusServices.h"

void DialogServices::CancelAllDialogs() {
    CBaseDialog::CancelAllDialogs();
}

INT_PTR DialogServices::MessageBox(CWnd* parent, UINT textId, UINT type) {
    CMessageBoxDialog box(parent, textId, type);
    return box.DoModal();
}

std::unique_ptr<IModalDialog> DialogServices::CreateTmcDialog(CWnd* parent) {
    CStrVanDoc* document = CStrVanDoc::GetCurrent();
    // A null result means that no traffic screen can be opened: there is no document, the document
    // has no library, or the library gave no manager.
    if (document == nullptr || !document->GetNavLibCore())
        return nullptr;
    vexo::IntfPtr<TMCManagerImpl> manager;
    document->GetNavLibCore()->getTMCManager(manager, false);
    if (!manager)
        return nullptr;
    return TrafficDialogs::CreateTmcDialog(parent, manager);
}

void DialogServices::MarkStarted() {
    CBaseDialog::SetStarted();
}

void DialogServices::Install() {
    // The interfaces are given bare addresses, so the objects are function statics that live until
    // the process exits. They are built when Install first runs, and a second call would register
    // the same objects again.
    static DialogServices services;
    IShellDialogs::Set(&services);
    static DocumentDialogs documentDialogs;
    IDocumentDialogs::Set(&documentDialogs);
    static RouteViewDialogs routeViewDialogs;
    IRouteViewDialogs::Set(&routeViewDialogs);
    // Its constructor registers the panel makers, so the settings panels are known once this line
    // has run.
    static PreferencesDialogs preferences;
    PreferencesServices::Set(&preferences);
    static PoiViewDialogs poiViewDialogs;
    IPoiViewDialogs::Set(&poiViewDialogs);
    static MenuViewDialogs menuDialogs;
    IMenuViewDialogs::Set(&menuDialogs);
    static RouteCalculationDialogs routeDialogs;
    IRouteCalculationDialogs::Set(&routeDialogs);
    static AdressViewDialogs adressDialogs;
    IAdressViewDialogs::Set(&adressDialogs);
    static MapViewDialogs mapViewDialogs;
    IMapViewDialogs::Set(&mapViewDialogs);
    static RouteOptionsDialogs routeOptionsDialogs;
    IRouteOptionsDialogs::Set(&routeOptionsDialogs);
    static TrafficDialogs trafficDialogs;
    ITrafficDialogs::Set(&trafficDialogs);
    static DevicePanelServices devicePanels;
    IDevicePanelServices::Set(&devicePanels);
    // The GPS dialog goes in as a factory instead of an object: each call builds a new dialog that
    // belongs to the caller.
    ShellStatusServices::SetGpsDialogFactory([](CWnd* parent) -> std::unique_ptr<IGpsDialog> {
        return std::make_unique<CGpsDialog>(parent);
    });
}
