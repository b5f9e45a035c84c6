/*
 * Holds one process-wide services pointer, null until Set stores one, which Get returns.
 */
#include "ui/controls/IStatusServices.h"

#include <atomic>

namespace {
std::atomic<IStatusServices*> registered{nullptr};
}

IStatusServices* IStatusServices::Get() {
    return registered.load();
}

void IStatusServices::Set(IStatusServices* services) {
    registered.store(services);
}
