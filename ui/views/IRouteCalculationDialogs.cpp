/*
 * Holds the route calculation's dialogs pointer, null until Set; the object stays its creator's.
 */
#include "ui/views/IRouteCalculationDialogs.h"

namespace {
IRouteCalculationDialogs* routeDialogs = nullptr;
} // namespace

IRouteCalculationDialogs* IRouteCalculationDialogs::Get() {
    return routeDialogs;
}

void IRouteCalculationDialogs::Set(IRouteCalculationDialogs* dialogs) {
    routeDialogs = dialogs;
}
