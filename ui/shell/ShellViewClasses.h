#pragma once
// The task views the main frame shows. The views live in a library above the shell, so
// they register their classes here when the program starts; the frame finds each by its
// kind and reaches a view through IShellView.

#include "platform/mfc/CObject.h"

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
};

class ShellViewClasses {
public:
    static void Register(ShellView view, CRuntimeClass* runtimeClass);
    // The registered class, or null.
    static CRuntimeClass* Get(ShellView view);
};
