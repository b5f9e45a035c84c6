#pragma once
// The display backend shows the top-level windows and brings the user's input in. The
// window layer reports to whichever backend is installed; without one, windows exist
// only in memory (headless, as in tests).

#include "platform/WinTypes.h"
#include "platform/user/User.h"

#include <memory>

namespace platform {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // A top-level window became visible or hidden (called on the thread that changed it,
    // outside the window layer's lock).
    virtual void WindowShown(HWND window, bool visible) = 0;
    // A top-level window is gone.
    virtual void WindowDestroyed(HWND window) = 0;
    // Called by GetMessageW, PeekMessageW and WaitMessage before they wait: the backend
    // turns pending input into posted window messages.
    virtual void PumpEvents() = 0;
    // How long a message loop may wait before it pumps again; INFINITE when the backend
    // wakes the loops by posting.
    virtual DWORD PumpIntervalMs() const = 0;
    // Shows a message box and answers the button chosen, or 0 when the backend shows no
    // boxes (MessageBoxW then answers headless). Called on any thread.
    virtual int ShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
        (void)owner, (void)text, (void)caption, (void)type;
        return 0;
    }
    // The process's cursor changed (SetCursor); called on the thread that set it.
    virtual void CursorChanged(HCURSOR cursor) { (void)cursor; }
};

// Installs the backend (null removes it).
void SetDisplayBackend(std::shared_ptr<DisplayBackend> backend);
std::shared_ptr<DisplayBackend> GetDisplayBackend();

} // namespace platform
