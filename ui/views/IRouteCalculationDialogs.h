#pragma once
// What a view's route calculation needs of the dialogs, which lie above the views: the wait
// for a valid GPS fix, the progress dialog the routing manager reports to, and a message box
// of a composed text. The dialogs register their object when the program starts.

#include "platform/WinTypes.h"

#include <memory>
#include <string>

class CWnd;
class GPSManagerImpl;
class IProgressCallback;

// A progress dialog standing while a calculation runs; destroying it destroys the dialog.
class IViewProgressDialog {
public:
    virtual ~IViewProgressDialog() = default;
    // What the routing manager reports to.
    virtual IProgressCallback* Callback() = 0;
    // Hides the dialog and destroys its window.
    virtual void Close() = 0;
};

class IRouteCalculationDialogs {
public:
    virtual ~IRouteCalculationDialogs() = default;
    // Modal: shows text textId until the GPS manager reports a valid fix (IDOK) or the driver
    // gives up (IDCANCEL).
    virtual INT_PTR WaitForGps(CWnd* parent, UINT textId, GPSManagerImpl& gps) = 0;
    // A progress dialog made modeless from the template over the parent, shown and painted;
    // multiPart: the dialog of a route through several stops. Null when it cannot be made.
    virtual std::unique_ptr<IViewProgressDialog> ShowProgress(CWnd* parent, UINT templateId,
                                                              bool multiPart) = 0;
    // The skinned message box of the text and the buttons of the type (0 OK).
    virtual INT_PTR MessageBoxText(CWnd* parent, const std::wstring& text,
                                   const std::wstring& caption, UINT type) = 0;

    // The registered dialogs, or null.
    static IRouteCalculationDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IRouteCalculationDialogs* dialogs);
};
