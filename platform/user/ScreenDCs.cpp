// GetDC and ReleaseDC: DCs on the screen, for the whole screen or one window.

#include "platform/user/User.h"

#include "platform/gdi/ScreenDC.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/detail/UserState.h"

using platform::user::UserState;

HDC GetDC(HWND window) {
    if (window == nullptr)
        return platform::gdi::CreateScreenDC();
    POINT origin{};
    {
        std::lock_guard<std::mutex> lock(UserState::Instance().Mutex());
        auto record = UserState::Instance().FindWindowRecord(window);
        if (!record)
            return nullptr;
        origin = UserState::Instance().ScreenOrigin(*record);
    }
    // A window draws on the screen at its own position.
    return platform::gdi::CreateScreenDC(origin);
}

int ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc) ? 1 : 0;
}
