// Windows: creation, destruction, visibility, window longs and the default procedure.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <utility>
#include <vector>

using platform::user::UserState;
using platform::user::Window;

namespace {

using Lock = std::unique_lock<std::mutex>;

// Sends a message to a window of the calling thread (as creation and destruction do).
LRESULT CallOwnProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is copied under the lock and called after its release, since the procedure may
    // itself call functions that take the lock. A window that is already gone answers 0.
    WNDPROC procedure;
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        if (!window)
            return 0;
        procedure = window->procedure;
    }
    return procedure(handle, message, wParam, lParam);
}

// The windows below the window that its shown area covers, each with the overlap in its
// client coordinates: what they must paint again once the window has gone from there.
// Expects the window layer's lock.
std::vector<std::pair<HWND, RECT>> Covered(const UserState& state, const Window& window) {
    // Has to run while the window is still shown in its old place: once it is hidden, being
    // destroyed or under another parent, the area it covered can no longer be worked out.
    return state.WindowsBelow(window.handle, state.ShownArea(window));
}

// Lets the windows paint again (with erase) where the window covered them.
void Uncover(const std::vector<std::pair<HWND, RECT>>& covered) {
    Lock lock(UserState::Instance().Mutex());
    // The list was made under an earlier hold of the lock, and procedures may have run since, so
    // each handle is looked up again and those gone are skipped.
    for (const auto& [handle, rect] : covered)
        if (auto window = UserState::Instance().FindWindowRecord(handle))
            UserState::Instance().Invalidate(*window, rect, true);
}

// The window and its shown descendants paint again whole (with erase): they came onto the
// screen, or somewhere else on it.
void Expose(HWND handle) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    auto window = state.FindWindowRecord(handle);
    if (!window)
        return;
    // Relies on the visible flag and the parent being up to date, so callers change those first.
    for (const auto& [inside, rect] : state.WindowsInside(handle, state.ShownArea(*window), true))
        if (auto record = state.FindWindowRecord(inside))
            state.Invalidate(*record, rect, true);
}

// WM_DESTROY, the children, WM_NCDESTROY, then the record goes; the windows it covered
// paint again.
void Destroy(HWND handle) {
    bool topLevel;
    std::vector<std::pair<HWND, RECT>> covered;
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        // A procedure that calls DestroyWindow while handling WM_DESTROY comes back here and
        // stops, so the messages go out once. The test and the setting of the flag share one lock.
        if (!window || window->destroying)
            return;
        // Taken before the flags change, because windows being destroyed are left out of the paint
        // order.
        covered = Covered(UserState::Instance(), *window);
        window->destroying = true;
        window->visible = false;
        // Remembered now, as the record is gone by the time the backend is told.
        topLevel = window->parent == nullptr;
    }
    CallOwnProcedure(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Lock lock(UserState::Instance().Mutex());
        // Listed after WM_DESTROY, so children that its handler created or destroyed are accounted
        // for. The list is a copy, which lets the lock go while each child runs its own procedure.
        children = UserState::Instance().ChildrenOf(handle);
    }
    for (HWND child : children)
        Destroy(child);
    // The record still exists here, so the procedure can read its window longs one last time and
    // free what they point to.
    CallOwnProcedure(handle, WM_NCDESTROY, 0, 0);
    {
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        if (auto window = state.FindWindowRecord(handle)) {
            // The window's timers go with it; left in the queue they would still name a removed
            // window.
            if (auto queue = state.QueueOf(window->threadId))
                std::erase_if(queue->timers,
                              [handle](const auto& t) { return t.window == handle; });
        }
        state.RemoveWindow(handle);
    }
    // Takes the lock itself, so it must stay outside the block above.
    Uncover(covered);
    if (topLevel)
        platform::user::ReportDestroyed(handle);
}

// The slot of a window long, or null with ERROR_INVALID_INDEX.
LONG_PTR* LongSlot(Window& window, int index) {
    // The result points into the window, so it is to be used only while the caller holds the lock.
    // The procedure and the instance are not LONG_PTR fields, and both callers handle them before
    // coming here.
    switch (index) {
    case GWL_STYLE:
        return &window.style;
    case GWL_EXSTYLE:
        return &window.exStyle;
    case GWL_ID:
        return &window.id;
    case GWL_USERDATA:
        return &window.userData;
    default:
        break;
    }
    // A long at a byte index needs four extra bytes on the device; each index holds a
    // whole pointer-sized value here.
    if (index >= 0 && static_cast<size_t>(index) + 4 <= window.extra.size())
        return &window.extra[static_cast<size_t>(index)];
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
}

} // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto window = std::make_shared<Window>();
    HWND handle;
    {
        // Finding the class, checking the parent and inserting the window happen under one lock,
        // so the parent cannot disappear in between.
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        auto windowClass = state.FindClass(className);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if ((style & WS_CHILD) && parent == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        // FindWindowRecord has already set the last error.
        if (parent != nullptr && !state.FindWindowRecord(parent))
            return nullptr;
        // Called for its effect: it makes the thread's queue on first use, so QueueOf finds one
        // for the threadId stored below.
        state.CurrentQueue();
        // A default x sets both coordinates to 0, whatever y holds.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        // A default width replaces the height too: the whole screen for a window without a parent,
        // 0 by 0 for one with a parent.
        if (width == CW_USEDEFAULT) {
            const SIZE screen = parent == nullptr ? platform::GetScreenSize() : SIZE{0, 0};
            width = screen.cx;
            height = screen.cy;
        }
        window->windowClass = windowClass;
        // Each window has its own copy, so replacing it through SetWindowLongW leaves the class
        // and its other windows alone.
        window->procedure = windowClass->record.lpfnWndProc;
        window->threadId = GetCurrentThreadId();
        window->parent = parent;
        // The window starts without WS_VISIBLE; ShowWindow adds the bit together with the visible
        // flag once WM_CREATE has succeeded.
        window->style = static_cast<LONG_PTR>(style & ~static_cast<DWORD>(WS_VISIBLE));
        window->exStyle = exStyle;
        // For a child window the menu argument carries its control id.
        window->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
        window->instance = instance;
        window->rect = RECT{x, y, x + width, y + height};
        window->title = windowName != nullptr ? windowName : L"";
        // One zeroed element per extra byte, which is what lets LongSlot use byte indexes
        // directly.
        window->extra.assign(static_cast<size_t>(windowClass->record.cbWndExtra), 0);
        handle = state.InsertWindow(window);
    }

    // Holds the position and size after the defaults were replaced, but the style as passed,
    // WS_VISIBLE included. The strings are the caller's and are not copied.
    CREATESTRUCTW create{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // Only -1 refuses the window, which then gets WM_DESTROY and WM_NCDESTROY like any other.
    if (CallOwnProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        Destroy(handle);
        // Set after Destroy, whose lookups and procedures may change the last error.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND handle) {
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        if (!window)
            return FALSE;
        // Destroy calls the procedure directly on the calling thread, so only the window's own
        // thread may get that far.
        if (window->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    Destroy(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    // A window being destroyed still counts until its record is removed, after WM_NCDESTROY.
    return window != nullptr;
}

HWND GetParent(HWND handle) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    return window ? window->parent : nullptr;
}

HWND SetParent(HWND handle, HWND newParent) {
    HWND old = nullptr;
    std::vector<std::pair<HWND, RECT>> covered;
    {
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        auto window = state.FindWindowRecord(handle);
        // A null newParent is accepted and makes the window a top-level one.
        if (!window || (newParent != nullptr && !state.FindWindowRecord(newParent)) ||
            newParent == handle) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Measured before the parent changes, since the shown area depends on the parents'
        // positions and sizes.
        covered = Covered(state, *window);
        old = window->parent;
        // The rectangle keeps its numbers and from now on counts from the new parent's corner.
        window->parent = newParent;
    }
    Uncover(covered);
    InvalidateRect(handle, nullptr, TRUE);
    Expose(handle);
    return old;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return 0;
    if (processId != nullptr)
        *processId = 1; // one process: the program
    return window->threadId;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window || rect == nullptr)
        return FALSE;
    *rect =
        RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    // Every command but SW_HIDE simply shows the window.
    const bool visible = command != SW_HIDE;
    bool was;
    bool topLevel;
    std::vector<std::pair<HWND, RECT>> covered;
    {
        Lock lock(UserState::Instance().Mutex());
        auto window = UserState::Instance().FindWindowRecord(handle);
        if (!window)
            return FALSE;
        was = window->visible;
        topLevel = window->parent == nullptr;
        // No repaint, message or report when nothing changes. The result is the earlier
        // visibility, so FALSE also comes back from showing a hidden window.
        if (was == visible)
            return was;
        if (!visible)
            covered = Covered(UserState::Instance(), *window);
        window->visible = visible;
        if (visible)
            window->style |= WS_VISIBLE;
        else
            window->style &= ~static_cast<LONG_PTR>(WS_VISIBLE);
    }
    // After the flag has changed, as Expose looks for shown windows, and outside the block, as
    // both helpers take the lock.
    if (visible)
        Expose(handle);
    else
        Uncover(covered);
    SendMessageW(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    if (topLevel)
        platform::user::ReportShown(handle, visible);
    return was;
}

BOOL IsWindowVisible(HWND handle) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    // One hidden window on the way up makes the result FALSE, even when the window's own flag is
    // set.
    for (auto window = state.FindWindowRecord(handle); window;) {
        if (!window->visible)
            return FALSE;
        if (window->parent == nullptr)
            return TRUE;
        window = state.FindWindowRecord(window->parent);
    }
    return FALSE;
}

LONG_PTR GetWindowLongW(HWND handle, int index) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return 0;
    if (index == GWL_WNDPROC)
        return reinterpret_cast<LONG_PTR>(window->procedure);
    if (index == GWL_HINSTANCE)
        return reinterpret_cast<LONG_PTR>(window->instance);
    LONG_PTR* slot = LongSlot(*window, index);
    return slot ? *slot : 0;
}

LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) {
    Lock lock(UserState::Instance().Mutex());
    auto window = UserState::Instance().FindWindowRecord(handle);
    if (!window)
        return 0;
    if (index == GWL_WNDPROC) {
        // Refused because CallOwnProcedure calls the stored pointer without a null check.
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(value);
        // The caller can keep this and pass messages on to it through CallWindowProcW.
        return previous;
    }
    if (index == GWL_HINSTANCE) {
        auto previous = reinterpret_cast<LONG_PTR>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    }
    LONG_PTR* slot = LongSlot(*window, index);
    if (slot == nullptr)
        return 0;
    // A previous value of 0 is told from a failure by the last error, as on the device.
    SetLastError(ERROR_SUCCESS);
    const LONG_PTR previous = *slot;
    *slot = value;
    return previous;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        // Nothing painted but the erase the update asked for (WM_ERASEBKGND): the area
        // counts as painted all the same.
        PAINTSTRUCT paint{};
        // When no paint can begin, the update area is cleared by hand; otherwise it would remain
        // and WM_PAINT would be due again.
        if (BeginPaint(window, &paint) != nullptr)
            EndPaint(window, &paint);
        else
            ValidateRect(window, nullptr);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        RECT client{};
        {
            Lock lock(UserState::Instance().Mutex());
            auto record = UserState::Instance().FindWindowRecord(window);
            if (!record)
                return 0;
            brush = record->windowClass->record.hbrBackground;
            client = RECT{0, 0, record->rect.right - record->rect.left,
                          record->rect.bottom - record->rect.top};
        }
        // Without a class brush the answer 0 says that nothing was erased. The brush and the size
        // were copied out, so the drawing runs without the lock.
        if (brush == nullptr)
            return 0;
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_SETTEXT: {
        Lock lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        if (!record)
            return FALSE;
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null text empties the title.
        record->title = text != nullptr ? text : L"";
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        Lock lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        if (!record)
            return 0;
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(record->title.size());
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const size_t room = static_cast<size_t>(wParam);
        if (buffer == nullptr || room == 0)
            return 0;
        // wParam counts the terminator: with room 5 the title "Settings" gives "Sett" and 4. Room
        // 0 was turned away above, so the subtraction cannot wrap.
        const size_t count = std::min(record->title.size(), room - 1);
        record->title.copy(buffer, count);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    // For WM_CREATE this 0 lets the creation go ahead.
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (procedure == nullptr)
        return 0;
    // Runs at once on the calling thread, whichever thread owns the window.
    return procedure(window, message, wParam, lParam);
}
