// Mouse capture, keyboard focus and the thread's key state.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

using platform::user::UserState;

namespace {
using Lock = std::unique_lock<std::mutex>;
} // namespace

HWND SetCapture(HWND window) {
    Lock lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    if (!state.FindWindowRecord(window))
        return nullptr;
    HWND previous = state.capture;
    state.capture = window;
    return previous;
}

HWND GetCapture() {
    Lock lock(UserState::Instance().Mutex());
    return UserState::Instance().capture;
}

BOOL ReleaseCapture() {
    Lock lock(UserState::Instance().Mutex());
    UserState::Instance().capture = nullptr;
    return TRUE;
}

HWND SetFocus(HWND window) {
    HWND previous;
    {
        Lock lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        if (window != nullptr && !state.FindWindowRecord(window))
            return nullptr;
        previous = state.focus;
        if (previous == window)
            return previous;
        state.focus = window;
    }
    if (previous != nullptr)
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr)
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    Lock lock(UserState::Instance().Mutex());
    return UserState::Instance().focus;
}

SHORT GetKeyState(int virtualKey) {
    Lock lock(UserState::Instance().Mutex());
    auto queue = UserState::Instance().CurrentQueue();
    if (virtualKey < 0 || static_cast<size_t>(virtualKey) >= queue->keysDown.size())
        return 0;
    return queue->keysDown[static_cast<size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}
