#pragma once
// The task views the main frame shows. The views live in a library above the shell, so
// they register their classes here when the program starts; the frame finds each by its
// kind and reaches a view through IShellView.

#include "navlib/TargetImpl.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CWnd.h"
#include "ui/controls/IStatusServices.h"

#include <cstdint>
#include <memory>

enum class ShellView {
    Map,
    MainMenu,
    Target,
    RouteManager,
    Route,
    NewDest,
    Adress,
    RouteOptions,
    POIMain,
    POINational,
    POINearest,
    POIOther,
    Preferences,
    Count
};

// What the frame calls on every view it shows.
class IShellView {
public:
    virtual ~IShellView() = default;
    // The view is shown (true) or retired (false, saving its focus).
    virtual void Activate(bool active) = 0;
    // Moves the shared title-bar controls onto this view.
    virtual void AttachStatusControls() = 0;

    // The hardware keys the frame dispatches to the active view, and the device event's
    // return to the map; a view that does not serve one leaves it doing nothing.
    virtual void OnHotKeyReturn() {}
    virtual void OnHotKeyUp() {}
    virtual void OnHotKeyRight() {}
    virtual void OnHotKeyDown() {}
    virtual void OnHotKeyLeft() {}
    virtual void OnHotKeyBack() {}
    virtual void OnHotKeyZoomIn() {}
    virtual void OnHotKeyZoomOut() {}
    virtual void OnHotKeySettings() {}
    virtual void OnHotKeyDestination() {}
    virtual void OnHotKeyLouder() {}
    virtual void OnHotKeyQuieter() {}
    virtual void OnHotKeyInfo() {}
    virtual void ReturnToMap() {}
    // Input arrived: the map view's demonstration timer starts its time anew.
    virtual void RestartDemoTimer() {}

    // What the document's demo drive asks of the map view; other views do nothing.
    // 0 follows the vehicle, 1 is the place mode.
    virtual void SetScrollMode(std::uint8_t /*mode*/) {}
    // Calculates the route to the target and starts the guidance; true when it started.
    virtual bool CalculateRouteToSelectedTarget(const vexo::IntfPtr<TargetImpl>& /*target*/) {
        return false;
    }
};

// What the shell and the views need of the dialogs, which lie above them; the dialogs
// register their object when the program starts.
class IShellDialogs {
public:
    virtual ~IShellDialogs() = default;
    // Ends every open dialog as cancelled, the newest first.
    virtual void CancelAllDialogs() = 0;
    // The skinned message box with string textId of the language library and the buttons of
    // the type (0 OK, 4 Yes and No); answers the dialog's result.
    virtual INT_PTR MessageBox(CWnd* parent, UINT textId, UINT type) = 0;
    // The traffic screen on the current document's TMC manager; null without one.
    virtual std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* /*parent*/) { return nullptr; }
    // The start-up has registered the document template: from now on dialogs reach the main
    // frame and the document (their language texts, keys and the command-line notifier).
    virtual void MarkStarted() {}

    // The registered dialogs, or null.
    static IShellDialogs* Get();
    // Registers the dialogs (null removes them); the object must outlive its registration.
    static void Set(IShellDialogs* dialogs);
};

class ShellViewClasses {
public:
    static void Register(ShellView view, CRuntimeClass* runtimeClass);
    // The registered class, or null.
    static CRuntimeClass* Get(ShellView view);
};
