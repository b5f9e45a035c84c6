#pragma once
// What the device panels of the settings need of screens that lie beside or above them:
// the document's demonstration drive, the map view's demonstration timer and the first-run
// assistant (a dialog). The program registers the object that carries them out; without
// one the panels do nothing of it.

#include "navlib/NavLibCore.h"
#include "platform/WinTypes.h"

class IDevicePanelServices {
public:
    virtual ~IDevicePanelServices() = default;

    // Starts the demonstration drive at once.
    virtual void StartDemo() = 0;
    // The map view runs (true) or stops its timer that starts the demonstration after a
    // while without input.
    virtual void SetDemoTimer(bool run) = 0;
    // The first-run assistant, modal, with the facade and the language library.
    virtual void RunFirstRunAssistant(const NavLibCorePtr& core, HINSTANCE module) = 0;

    // The registered object, or null.
    static IDevicePanelServices* Get();
    // The object must outlive its registration; null removes it.
    static void Set(IDevicePanelServices* services);
};
