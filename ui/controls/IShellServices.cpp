/*
 * Holds one process-wide shell pointer, null until Set stores one; Get takes no ownership.
 */
#include "ui/controls/IShellServices.h"

#include <atomic>

namespace {
std::atomic<IShellServices*> registered{nullptr};
}

IShellServices* IShellServices::Get() {
    return registered.load();
}

void IShellServices::Set(IShellServices* shell) {
    registered.store(shell);
}
