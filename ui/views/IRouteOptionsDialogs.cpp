/*
 * Holds the route options' list popup object as an unowned pointer that is null until Set.
 */
#include "ui/views/IRouteOptionsDialogs.h"

namespace {
IRouteOptionsDialogs* routeOptionsDialogs = nullptr;
} // namespace

IRouteOptionsDialogs* IRouteOptionsDialogs::Get() {
    return routeOptionsDialogs;
}

void IRouteOptionsDialogs::Set(IRouteOptionsDialogs* dialogs) {
    routeOptionsDialogs = dialogs;
}
