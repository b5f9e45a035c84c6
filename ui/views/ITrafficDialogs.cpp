/*
 * Holds the traffic dialogs' pointer, null until Set; replacing it deletes nothing.
 */
#include "ui/views/ITrafficDialogs.h"

namespace {
ITrafficDialogs* trafficDialogs = nullptr;
} // namespace

ITrafficDialogs* ITrafficDialogs::Get() {
    return trafficDialogs;
}

void ITrafficDialogs::Set(ITrafficDialogs* dialogs) {
    trafficDialogs = dialogs;
}
