// Window classes: RegisterClassW, GetClassInfoW and GetClassNameW.

#include "platform/user/User.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>

using platform::user::UserState;
using platform::user::WindowClass;

namespace {
// Extra bytes beyond this are refused (the device allows 40 per window).
constexpr int kMaxExtraBytes = 1024;
} // namespace

ATOM RegisterClassW(const WNDCLASSW* wndClass) {
    if (wndClass == nullptr || wndClass->lpfnWndProc == nullptr ||
        wndClass->lpszClassName == nullptr || wndClass->lpszClassName[0] == L'\0' ||
        wndClass->cbWndExtra < 0 || wndClass->cbWndExtra > kMaxExtraBytes ||
        wndClass->cbClsExtra < 0 || wndClass->cbClsExtra > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Built before the lock is taken, and shared, because windows created from the class hold on
    // to it.
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = wndClass->lpszClassName;
    windowClass->record = *wndClass;
    // The copied record still points at the caller's string, which may go after the call; from
    // here it points at the name stored beside it, so the name must not change afterwards.
    windowClass->record.lpszClassName = windowClass->name.c_str();

    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    UserState& state = UserState::Instance();
    // The lookup and AddClass share one lock, so two threads cannot both register the same name.
    if (state.FindClass(wndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    windowClass->atom = state.NextAtom();
    // Read out first, since windowClass is null once it has been moved into AddClass.
    const ATOM atom = windowClass->atom;
    state.AddClass(std::move(windowClass));
    return atom;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, LPWNDCLASSW wndClass) {
    if (className == nullptr || wndClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    auto found = UserState::Instance().FindClass(className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = found->record;
    // Hands back the caller's own pointer instead of one into the stored class.
    wndClass->lpszClassName = className;
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
    auto record = UserState::Instance().FindWindowRecord(window);
    if (!record)
        return 0;
    const std::wstring& name = record->windowClass->name;
    // One place is kept for the terminator: with maxCount 5, "BUTTON" gives "BUTT" and 4. The
    // check above ensures maxCount is at least 1, so the subtraction cannot wrap.
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(maxCount) - 1);
    name.copy(buffer, count);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}
