// The current cursor of the process.

#include "platform/user/User.h"

#include <atomic>

namespace {
std::atomic<HCURSOR> current{nullptr};
}

HCURSOR SetCursor(HCURSOR cursor) {
    return current.exchange(cursor);
}

HCURSOR GetCursor() {
    return current.load();
}
