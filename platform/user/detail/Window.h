#pragma once
// One window's record, kept under the window layer's lock.

#include "platform/user/User.h"
#include "platform/user/detail/WindowClass.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::user {

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD threadId = 0; // the creating thread, which runs the procedure
    HWND parent = nullptr;
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    RECT rect{}; // relative to the parent (to the screen for top-level windows)
    std::wstring title;
    // One pointer-sized slot per byte index of the extra window bytes.
    std::vector<LONG_PTR> extra;
    bool visible = false;
    bool destroying = false;
    // The update area's bounds (client coordinates) while updatePending is set.
    bool updatePending = false;
    bool eraseRequested = false;
    RECT update{};
    SCROLLINFO scroll[2]{}; // SB_HORZ, SB_VERT
};

} // namespace platform::user
