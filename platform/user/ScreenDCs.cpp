// GetDC and ReleaseDC for the screen.

#include "platform/user/User.h"

#include "platform/gdi/ScreenDC.h"
#include "platform/kernel/Kernel.h"

HDC GetDC(HWND window) {
    if (window != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return platform::gdi::CreateScreenDC();
}

int ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc) ? 1 : 0;
}
