// Update areas, WM_PAINT and the painting calls.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/Rects.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <vector>

using platform::user::Intersect;
using platform::user::IsEmptyRect;
using platform::user::Union;
using platform::user::UserState;

namespace {

using Lock = std::unique_lock<std::mutex>;

RECT ClientRect(const platform::user::Window& window) {
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// Wakes the window's thread, whose message loop then finds the WM_PAINT.
void Wake(const platform::user::Window& window) {
    if (auto queue = UserState::Instance().QueueOf(window.threadId))
        queue->wake.notify_all();
}

} // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return FALSE;
    const RECT client = ClientRect(*window);
    const RECT area = rect != nullptr ? Intersect(*rect, client) : client;
    if (IsEmptyRect(area))
        return TRUE;
    window->update = window->updatePending ? Union(window->update, area) : area;
    window->updatePending = true;
    window->eraseRequested = window->eraseRequested || erase != FALSE;
    Wake(*window);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // The area is kept as one rectangle: validating part of it validates it only when the
    // part covers it.
    if (rect == nullptr ||
        (rect->left <= window->update.left && rect->top <= window->update.top &&
         rect->right >= window->update.right && rect->bottom >= window->update.bottom)) {
        window->updatePending = false;
        window->eraseRequested = false;
        window->update = RECT{};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return FALSE;
    if (rect != nullptr)
        *rect = window->updatePending ? window->update : RECT{};
    return window->updatePending ? TRUE : FALSE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT area{};
    bool erase = false;
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        if (!window)
            return nullptr;
        area = window->updatePending ? window->update : RECT{};
        erase = window->eraseRequested;
        window->updatePending = false;
        window->eraseRequested = false;
        window->update = RECT{};
    }
    // The paint draws within its update area; a paint without one (sent, not asked for)
    // within the whole window.
    HDC dc = platform::user::WindowDC(handle, IsEmptyRect(area) ? nullptr : &area);
    if (dc == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    // fErase tells the painter that the background still needs erasing.
    if (erase)
        paint->fErase = SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (paint == nullptr)
        return FALSE;
    ReleaseDC(handle, paint->hdc);
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        if (!window)
            return FALSE;
        if (!window->updatePending || !UserState::Instance().IsShown(*window))
            return TRUE;
    }
    SendMessageW(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* update, HRGN region, UINT flags) {
    if (region != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> tree;
    {
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        auto window = state.FindWindowRecord(handle);
        if (!window)
            return FALSE;
        // The tree from the window down, parents before their children.
        tree.push_back(handle);
        for (std::size_t i = 0; i < tree.size(); ++i)
            for (HWND child : state.ChildrenOf(tree[i]))
                tree.push_back(child);
        if (flags & RDW_INVALIDATE) {
            const POINT origin = state.ScreenOrigin(*window);
            const RECT client = ClientRect(*window);
            const RECT own = update != nullptr ? Intersect(*update, client) : client;
            const RECT screen{own.left + origin.x, own.top + origin.y, own.right + origin.x,
                              own.bottom + origin.y};
            const bool erase = (flags & RDW_ERASE) != 0;
            for (HWND member : tree) {
                if (member != handle && !(flags & RDW_ALLCHILDREN))
                    break;
                auto record = state.FindWindowRecord(member);
                if (!record || record->destroying || (member != handle && !state.IsShown(*record)))
                    continue;
                const POINT at = state.ScreenOrigin(*record);
                const RECT local{screen.left - at.x, screen.top - at.y, screen.right - at.x,
                                 screen.bottom - at.y};
                const RECT area = Intersect(local, ClientRect(*record));
                if (IsEmptyRect(area))
                    continue;
                record->update = record->updatePending ? Union(record->update, area) : area;
                record->updatePending = true;
                record->eraseRequested = record->eraseRequested || erase;
                Wake(*record);
            }
        }
    }
    if (!(flags & RDW_UPDATENOW))
        return TRUE;
    // A paint may ask for more (a parent's drawing lets its children paint again): bounded,
    // so that a window that never validates cannot hold the caller.
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        bool painted = false;
        for (HWND member : tree) {
            {
                Lock lock(UserState::Instance().Mutex());
                auto record = UserState::Instance().FindWindowRecord(member);
                if (!record || record->destroying || !record->updatePending ||
                    !UserState::Instance().IsShown(*record))
                    continue;
            }
            SendMessageW(member, WM_PAINT, 0, 0);
            painted = true;
        }
        if (!painted)
            break;
    }
    return TRUE;
}
