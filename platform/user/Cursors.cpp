// The predefined cursors and the current cursor of the process.

#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

#include <atomic>

struct HICON__ {
    unsigned id;
};

namespace {

HICON__ arrow{32512};
HICON__ wait{32514};
std::atomic<HCURSOR> current{nullptr};

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance != nullptr)
        return nullptr;
    if (name == IDC_ARROW)
        return &arrow;
    if (name == IDC_WAIT)
        return &wait;
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR before = current.exchange(cursor);
    if (before != cursor)
        if (auto backend = platform::GetDisplayBackend())
            backend->CursorChanged(cursor);
    return before;
}

HCURSOR GetCursor() {
    return current.load();
}

bool platform::IsWaitCursor(HCURSOR cursor) {
    return cursor == &wait;
}
