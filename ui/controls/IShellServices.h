#pragma once
// What the skinned controls need of the application shell (the document, the main frame
// and its map view). The shell implements it and registers its object once it exists;
// until then the controls go without (no demo timer to restart, no language texts).

#include "platform/WinTypes.h"

class IShellServices {
public:
    virtual ~IShellServices() = default;

    // Restarts the map view's inactivity (demo start) timer when the main frame has a map
    // view and the timer runs; otherwise nothing.
    virtual void RestartDemoTimer() = 0;
    // The document's language resource library, from which user texts are loaded by
    // number; null when there is none.
    virtual HINSTANCE GetLanguageModule() = 0;

    // The registered shell, or null.
    static IShellServices* Get();
    // Registers the shell (null removes it); the object must outlive its registration.
    static void Set(IShellServices* shell);
};
