// FindWindowW, EnumWindows and the foreground window, and the text a WM_COPYDATA hands over.

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/detail/RemoteWindows.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <vector>

using platform::user::UserState;

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        if (HWND found = UserState::Instance().FindTopLevel(className, windowName))
            return found;
    }
    return className == nullptr ? platform::user::FindRemoteWindow(windowName) : nullptr;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam) {
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> tops;
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        tops = UserState::Instance().TopLevels();
    }
    for (HWND top : tops)
        if (IsWindow(top) && !procedure(top, lParam))
            break;
    return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
    if (platform::user::IsRemoteWindow(window))
        return TRUE; // the other process's display brings it forward
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        UserState& state = UserState::Instance();
        if (!state.FindWindowRecord(window))
            return FALSE;
        state.foreground = window;
    }
    // The foreground window is the active one.
    SetActiveWindow(window);
    return TRUE;
}

HWND GetForegroundWindow() {
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    return state.FindWindowRecord(state.foreground) ? state.foreground : nullptr;
}

bool platform::CopyDataText(const COPYDATASTRUCT* data, std::wstring& text) {
    text.clear();
    if (data == nullptr || data->lpData == nullptr)
        return false;
    // Whole UTF-16 units, at least the terminating zero, at most kMaxCopyDataBytes.
    if (data->cbData < 2 || data->cbData > kMaxCopyDataBytes || data->cbData % 2 != 0)
        return false;
    const auto* units = static_cast<const std::uint16_t*>(data->lpData);
    const std::size_t count = data->cbData / 2;
    const std::uint16_t* end = std::find(units, units + count, 0);
    text.assign(units, end); // ended at the first zero, or at cbData / 2 without one
    return true;
}
