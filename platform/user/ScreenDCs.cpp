// GetDC and ReleaseDC: DCs on the screen, for the whole screen or one window.
//
// The screen is one surface that every window draws on directly. A window's DC draws only
// within the window's visible region: its place cut to its parents', less the windows above
// it (see User.h), and a paint's DC only within the update area too. A window without
// WS_CLIPCHILDREN draws over its children, so a DC of it that drew makes its shown
// descendants within where it could draw paint again once it is released:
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

// A window's screen DC handed out: the window, the screen's write count then, and the
// bounds of where it may draw (screen coordinates).
struct HandedOut {
    HWND window;
    std::uint64_t writesAtStart;
    RECT bounds;
};

struct WindowDcs {
    std::mutex mutex;
    std::unordered_map<HDC, HandedOut> handedOut;
};

WindowDcs& Dcs() {
    static WindowDcs dcs;
    return dcs;
}

} // namespace

HDC GetDC(HWND window) {
    if (window == nullptr)
        return platform::gdi::CreateScreenDC();
    return platform::user::WindowDC(window, nullptr);
}

HDC platform::user::WindowDC(HWND window, const RECT* within) {
    POINT origin{};
    std::vector<RECT> visible;
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        if (!record)
            return nullptr;
        if (!UserState::Instance().IsShown(*record))
            return platform::gdi::CreateOffScreenDC(record->rect.right - record->rect.left,
                                                    record->rect.bottom - record->rect.top);
        origin = UserState::Instance().ScreenOrigin(*record);
        visible = UserState::Instance().VisibleRegion(window);
    }
    if (within != nullptr) {
        const RECT limit{within->left + origin.x, within->top + origin.y, within->right + origin.x,
                         within->bottom + origin.y};
        std::vector<RECT> cut;
        for (const RECT& r : visible) {
            const RECT part{std::max(r.left, limit.left), std::max(r.top, limit.top),
                            std::min(r.right, limit.right), std::min(r.bottom, limit.bottom)};
            if (part.right > part.left && part.bottom > part.top)
                cut.push_back(part);
        }
        visible = std::move(cut);
    }
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : visible)
        bounds = bounds.right <= bounds.left
                     ? r
                     : RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                            std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    // A window draws on the screen at its own position, within its visible region.
    HDC dc = platform::gdi::CreateScreenDC(origin, visible);
    if (dc != nullptr) {
        WindowDcs& dcs = Dcs();
        std::lock_guard<std::mutex> lock(dcs.mutex);
        dcs.handedOut[dc] = HandedOut{window, platform::gdi::ScreenWrites(), bounds};
    }
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    HWND drawn = nullptr;
    RECT bounds{0, 0, 0, 0};
    {
        WindowDcs& dcs = Dcs();
        std::lock_guard<std::mutex> lock(dcs.mutex);
        auto it = dcs.handedOut.find(dc);
        if (it != dcs.handedOut.end()) {
            if (platform::gdi::ScreenWrites() != it->second.writesAtStart) {
                drawn = it->second.window;
                bounds = it->second.bounds;
            }
            dcs.handedOut.erase(it);
        }
    }
    const bool deleted = DeleteDC(dc) != FALSE;
    if (drawn != nullptr) {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        auto record = state.FindWindowRecord(drawn);
        if (record && !(record->style & WS_CLIPCHILDREN))
            for (const auto& [window, rect] : state.WindowsInside(drawn, bounds, false))
                if (auto inside = state.FindWindowRecord(window))
                    state.Invalidate(*inside, rect, true);
    }
    return deleted ? 1 : 0;
}
