/*
 * Holds the menus' dialogs pointer, unowned and atomic, so Get and Set may run on different
 * threads.
 */
#include "ui/views/IMenuViewDialogs.h"

#include <atomic>

namespace {
std::atomic<IMenuViewDialogs*> registered{nullptr};
} // namespace

IMenuViewDialogs* IMenuViewDialogs::Get() {
    return registered.load();
}

void IMenuViewDialogs::Set(IMenuViewDialogs* dialogs) {
    registered = dialogs;
}
