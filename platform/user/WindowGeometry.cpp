// Window positions, sizes, texts and scroll bar settings.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <cwchar>
#include <vector>

using platform::user::UserState;

namespace {

using Lock = std::unique_lock<std::mutex>;

// The parts of the area outside the cut: above, below, left and right of their overlap.
std::vector<RECT> Outside(const RECT& area, const RECT& cut) {
    // For area {0,0,100,100} and cut {50,20,150,60} the overlap is {50,20,100,60}. The parts are
    // {0,0,100,20} above, {0,60,100,100} below and {0,20,50,60} left; the right one has no width
    // and is dropped.
    const RECT overlap{std::max(area.left, cut.left), std::max(area.top, cut.top),
                       std::min(area.right, cut.right), std::min(area.bottom, cut.bottom)};
    if (overlap.right <= overlap.left || overlap.bottom <= overlap.top)
        return {area};
    // The upper and lower parts take the full width and the side parts just the height of the
    // overlap, so no two parts share a pixel.
    std::vector<RECT> parts{RECT{area.left, area.top, area.right, overlap.top},
                            RECT{area.left, overlap.bottom, area.right, area.bottom},
                            RECT{area.left, overlap.top, overlap.left, overlap.bottom},
                            RECT{overlap.right, overlap.top, area.right, overlap.bottom}};
    std::erase_if(parts, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
    return parts;
}

// Moves and sizes the window; sends WM_SIZE when the size changed, then WM_WINDOWPOSCHANGED.
// A shown window that moved or changed its size paints again with its children, and the
// windows below it paint where it no longer covers them.
BOOL Place(HWND handle, int x, int y, int width, int height, bool move, bool size) {
    bool sized = false;
    bool placed = false;
    {
        // The lock covers this block alone. The messages further down run window procedures, which
        // may call back into functions that take the same non-recursive mutex.
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        auto window = state.FindWindowRecord(handle);
        if (!window)
            return FALSE;
        // Must be read before rect changes, or the area the window leaves would be lost.
        const RECT before = state.ShownArea(*window);
        RECT& rect = window->rect;
        // The values not being set are filled in from the current rectangle, so the comparison
        // below sees no change in them and WINDOWPOS carries the real ones.
        if (!move) {
            x = rect.left;
            y = rect.top;
        }
        if (!size) {
            width = rect.right - rect.left;
            height = rect.bottom - rect.top;
        }
        // A negative size becomes 0, so the stored rectangle is never inverted.
        width = std::max(width, 0);
        height = std::max(height, 0);
        sized = width != rect.right - rect.left || height != rect.bottom - rect.top;
        placed = sized || x != rect.left || y != rect.top;
        // Relative to the parent, not to the screen; ScreenOrigin adds up the parents' positions.
        rect = RECT{x, y, x + width, y + height};
        if (placed) {
            const RECT after = state.ShownArea(*window);
            // Just the strip left behind needs the windows below: a window moved from x 0..100 to
            // 10..110 uncovers 0..10.
            for (const RECT& part : Outside(before, after))
                for (const auto& [below, area] : state.WindowsBelow(handle, part))
                    if (auto record = state.FindWindowRecord(below))
                        state.Invalidate(*record, area, true);
            // The whole new area is marked, the window itself included, because its children move
            // along with it.
            for (const auto& [inside, area] : state.WindowsInside(handle, after, true))
                if (auto record = state.FindWindowRecord(inside))
                    state.Invalidate(*record, area, true);
        }
    }
    if (sized) {
        // Height goes in the upper 16 bits and width in the lower: 320 by 240 gives 0x00F00140.
        // The mask keeps a width above 65535 from running into the height.
        const auto packed = static_cast<LPARAM>((static_cast<DWORD>(height) << 16) |
                                                (static_cast<DWORD>(width) & 0xFFFFu));
        SendMessageW(handle, WM_SIZE, 0, packed);
    }
    // Sent even when nothing changed. The flags reflect what the caller asked for, not whether the
    // values differ from before.
    WINDOWPOS position{handle, nullptr, x, y, width, height, 0};
    if (!move)
        position.flags |= SWP_NOMOVE;
    if (!size)
        position.flags |= SWP_NOSIZE;
    SendMessageW(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

} // namespace

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    auto window = state.FindWindowRecord(handle);
    if (!window || rect == nullptr)
        return FALSE;
    // The stored rectangle gives only the size here. A 30 by 40 child at (10,20) in a top-level
    // window at (100,50) has its origin at (110,70) and yields {110,70,140,110}.
    const POINT origin = state.ScreenOrigin(*window);
    *rect = RECT{origin.x, origin.y, origin.x + window->rect.right - window->rect.left,
                 origin.y + window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    auto window = state.FindWindowRecord(handle);
    if (!window || point == nullptr)
        return FALSE;
    // The client area starts at the window's own top-left corner, so no frame or caption offset is
    // added; ScreenToClient subtracts the same origin.
    const POINT origin = state.ScreenOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    auto window = state.FindWindowRecord(handle);
    if (!window || point == nullptr)
        return FALSE;
    const POINT origin = state.ScreenOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    if (!Place(handle, x, y, width, height, true, true))
        return FALSE;
    // Place has already marked what the move exposed, whatever repaint says; this adds the whole
    // window even when it stayed where it was.
    if (repaint)
        InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    // With SWP_NOMOVE x and y are ignored, and with SWP_NOSIZE width and height are.
    if (!Place(handle, x, y, width, height, (flags & SWP_NOMOVE) == 0, (flags & SWP_NOSIZE) == 0))
        return FALSE;
    // Done after placing, so a window being shown appears at its new position. Hiding wins when
    // both flags are set.
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(handle, SW_HIDE);
    else if (flags & SWP_SHOWWINDOW)
        ShowWindow(handle, SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
    if (!IsWindow(handle))
        return FALSE;
    // The text travels through the window's procedure, which may handle it itself; DefWindowProcW
    // is what stores it as the title.
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0 || !IsWindow(handle))
        return 0;
    return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int SetScrollInfo(HWND handle, int bar, LPCSCROLLINFO info, BOOL) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window || info == nullptr || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    // The check above limits bar to the two window scroll bars, which keeps this index in range.
    SCROLLINFO& kept = window->scroll[bar];
    kept.cbSize = sizeof(SCROLLINFO);
    // Fields whose bit is missing from the mask keep their earlier values.
    if (info->fMask & SIF_RANGE) {
        kept.nMin = info->nMin;
        kept.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        kept.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        kept.nPos = info->nPos;
    // The bits add up over calls: setting the range first and the position later leaves both
    // marked as set.
    kept.fMask |= info->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    return kept.nPos;
}

BOOL GetScrollInfo(HWND handle, int bar, LPSCROLLINFO info) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window || info == nullptr || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    const SCROLLINFO& kept = window->scroll[bar];
    // The caller's mask chooses what is filled in; the other fields of info stay untouched.
    if (info->fMask & SIF_RANGE) {
        info->nMin = kept.nMin;
        info->nMax = kept.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = kept.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = kept.nPos;
    // No separate drag position is kept, so the track position equals the current one.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = kept.nPos;
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    // Asked before the lock: the active window is kept outside the window layer.
    const HWND active = GetActiveWindow();
    UserState& state = UserState::Instance();
    Lock lock(state.Mutex());
    auto contains = [&](HWND window) {
        auto record = state.FindWindowRecord(window);
        if (!record || !record->visible)
            return false;
        const POINT origin = state.ScreenOrigin(*record);
        // Left and top edges belong to the window, right and bottom do not: 20 wide at x 10 covers
        // 10 to 29. Neighbours sharing an edge therefore never both match.
        return point.x >= origin.x && point.y >= origin.y &&
               point.x < origin.x + (record->rect.right - record->rect.left) &&
               point.y < origin.y + (record->rect.bottom - record->rect.top);
    };
    auto takesInput = [&](HWND window) {
        // Climbs from the window to the first one without WS_CHILD; a disabled window anywhere on
        // the way blocks input for all those inside it.
        for (auto record = state.FindWindowRecord(window); record;
             record = state.FindWindowRecord(record->parent)) {
            if ((record->style & WS_DISABLED) != 0)
                return false;
            if ((record->style & WS_CHILD) == 0)
                return true;
        }
        return false;
    };
    // The active top-level window is tried before the others. It may come up again in the visible
    // list, where it just fails the same tests a second time.
    std::vector<HWND> tops;
    if (active != nullptr && state.FindWindowRecord(active) &&
        state.FindWindowRecord(active)->parent == nullptr)
        tops.push_back(active);
    for (HWND top : state.VisibleTopLevels())
        tops.push_back(top);
    for (HWND top : tops) {
        if (!contains(top))
            continue;
        HWND found = top;
        for (bool deeper = true; deeper;) {
            deeper = false;
            const std::vector<HWND> children = state.ChildrenOf(found);
            // Searched from the back, so among overlapping siblings the last one in the list is
            // found. The search then restarts among that child's own children, until none contains
            // the point.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if (contains(*it)) {
                    found = *it;
                    deeper = true;
                    break;
                }
            }
        }
        // A window that takes no input (beneath a modal dialog) is passed over, as the
        // system's hit test passes over disabled windows: the tap finds the dialog even when
        // the window below it is the active one.
        if (!takesInput(found))
            continue;
        return found;
    }
    return nullptr;
}
