/*
 * Holds the device panels' services pointer, null until Set; the object is not owned.
 */
#include "ui/views/IDevicePanelServices.h"

namespace {
IDevicePanelServices* registered = nullptr;
} // namespace

IDevicePanelServices* IDevicePanelServices::Get() {
    return registered;
}

void IDevicePanelServices::Set(IDevicePanelServices* services) {
    registered = services;
}
