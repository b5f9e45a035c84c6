/*
 * Holds the route views' dialogs pointer, null until Set, and never deletes it.
 */
#include "ui/views/IRouteViewDialogs.h"

namespace {
IRouteViewDialogs* registered = nullptr;
}

IRouteViewDialogs* IRouteViewDialogs::Get() {
    return registered;
}

void IRouteViewDialogs::Set(IRouteViewDialogs* dialogs) {
    registered = dialogs;
}
