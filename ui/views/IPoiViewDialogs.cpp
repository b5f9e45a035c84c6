/*
 * Holds the point-of-interest popups' pointer, unowned, null at first and exchanged atomically
 * between threads.
 */
#include "ui/views/IPoiViewDialogs.h"

#include <atomic>

namespace {
std::atomic<IPoiViewDialogs*> registered{nullptr};
}

IPoiViewDialogs* IPoiViewDialogs::Get() {
    return registered.load();
}

void IPoiViewDialogs::Set(IPoiViewDialogs* dialogs) {
    registered.store(dialogs);
}
