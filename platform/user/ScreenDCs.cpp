// GetDC and ReleaseDC: DCs on the screen, for the whole screen or one window.
//
// The screen is one surface that every window draws on directly, without clipping. So that
// the windows above one that drew still show, a window's DC that drew makes every shown
// window above it within its area paint again once it is released (its children, the
// siblings made after it and after each of its parents, and the newer top-level windows):
// when the program is idle the screen shows each window in its place. A child window that is
// not on the screen draws through a DC of its own that nobody sees.

#include "platform/user/User.h"

#include "platform/gdi/ScreenDC.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

using platform::user::UserState;
using platform::user::Window;

namespace {

// The screen's write count when a window's screen DC was handed out.
struct WindowDcs {
    std::mutex mutex;
    std::unordered_map<HDC, std::pair<HWND, std::uint64_t>> writesAtStart;
};

WindowDcs& Dcs() {
    static WindowDcs dcs;
    return dcs;
}

RECT ScreenRectOf(const UserState& state, const Window& window) {
    const POINT origin = state.ScreenOrigin(window);
    return RECT{origin.x, origin.y, origin.x + (window.rect.right - window.rect.left),
                origin.y + (window.rect.bottom - window.rect.top)};
}

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The shown windows above the window that overlap the screen area, each with the overlap in
// its own client coordinates. Expects the window layer's lock.
std::vector<std::pair<HWND, RECT>> WindowsAbove(const UserState& state, HWND handle) {
    std::vector<std::pair<HWND, RECT>> above;
    auto window = state.FindWindowRecord(handle);
    if (!window)
        return above;
    // What of the window shows: its rectangle within each of its parents'.
    RECT area = ScreenRectOf(state, *window);
    for (HWND parent = window->parent; parent != nullptr && !IsEmpty(area);) {
        auto record = state.FindWindowRecord(parent);
        if (!record)
            break;
        area = Intersect(area, ScreenRectOf(state, *record));
        parent = record->parent;
    }
    if (IsEmpty(area))
        return above;
    auto add = [&](HWND candidate) {
        auto record = state.FindWindowRecord(candidate);
        if (!record || record->destroying || !record->visible || !state.IsShown(*record))
            return;
        const RECT screen = ScreenRectOf(state, *record);
        const RECT overlap = Intersect(area, screen);
        if (!IsEmpty(overlap))
            above.emplace_back(candidate,
                               RECT{overlap.left - screen.left, overlap.top - screen.top,
                                    overlap.right - screen.left, overlap.bottom - screen.top});
    };
    for (HWND child : state.ChildrenOf(handle))
        add(child);
    // Siblings made later lie above, at every level up to the top-level window.
    std::shared_ptr<Window> level = window;
    while (level->parent != nullptr) {
        for (HWND sibling : state.ChildrenOf(level->parent))
            if (sibling > level->handle)
                add(sibling);
        auto parent = state.FindWindowRecord(level->parent);
        if (!parent)
            return above;
        level = parent;
    }
    for (HWND top : state.VisibleTopLevels())
        if (top > level->handle)
            add(top);
    return above;
}

} // namespace

HDC GetDC(HWND window) {
    if (window == nullptr)
        return platform::gdi::CreateScreenDC();
    POINT origin{};
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        if (!record)
            return nullptr;
        if (!UserState::Instance().IsShown(*record))
            return platform::gdi::CreateOffScreenDC(record->rect.right - record->rect.left,
                                                    record->rect.bottom - record->rect.top);
        origin = UserState::Instance().ScreenOrigin(*record);
    }
    // A window draws on the screen at its own position.
    HDC dc = platform::gdi::CreateScreenDC(origin);
    if (dc != nullptr) {
        WindowDcs& dcs = Dcs();
        std::lock_guard<std::mutex> lock(dcs.mutex);
        dcs.writesAtStart[dc] = {window, platform::gdi::ScreenWrites()};
    }
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    HWND drawn = nullptr;
    {
        WindowDcs& dcs = Dcs();
        std::lock_guard<std::mutex> lock(dcs.mutex);
        auto it = dcs.writesAtStart.find(dc);
        if (it != dcs.writesAtStart.end()) {
            if (platform::gdi::ScreenWrites() != it->second.second)
                drawn = it->second.first;
            dcs.writesAtStart.erase(it);
        }
    }
    const bool deleted = DeleteDC(dc) != FALSE;
    if (drawn != nullptr) {
        std::vector<std::pair<HWND, RECT>> above;
        {
            std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
            above = WindowsAbove(UserState::Instance(), drawn);
        }
        for (const auto& [window, rect] : above)
            InvalidateRect(window, &rect, TRUE);
    }
    return deleted ? 1 : 0;
}
