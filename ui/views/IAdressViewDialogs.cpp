/*
 * Holds the address view's dialogs pointer, null until Set, without owning the object.
 */
#include "ui/views/IAdressViewDialogs.h"

namespace {
IAdressViewDialogs* adressDialogs = nullptr;
} // namespace

IAdressViewDialogs* IAdressViewDialogs::Get() {
    return adressDialogs;
}

void IAdressViewDialogs::Set(IAdressViewDialogs* dialogs) {
    adressDialogs = dialogs;
}
