/*
 * Holds the map view's popup object as a plain, unowned pointer, null until Set.
 */
#include "ui/views/IMapViewDialogs.h"

namespace {

IMapViewDialogs* mapViewDialogs = nullptr;

} // namespace

IMapViewDialogs* IMapViewDialogs::Get() {
    return mapViewDialogs;
}

void IMapViewDialogs::Set(IMapViewDialogs* dialogs) {
    mapViewDialogs = dialogs;
}
