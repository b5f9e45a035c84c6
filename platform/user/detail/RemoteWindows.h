#pragma once
// Top-level windows of the user's other processes. A process that publishes its windows
// listens on a local socket in the user's own lock folder; FindWindowW asks each such
// process for a title it does not find at home, and answers a stand-in handle that
// SendMessageW carries over. Only the same user's processes are served (the peer's user
// id is checked), and only WM_COPYDATA (its bytes copied, at most kMaxCopyDataBytes) and
// messages whose lParam is 0 cross: no pointer goes from one process to another. Each
// request is served on a thread of its own, so a window is found while a message sent to it
// is still being handled (in whatever message loop its thread runs, a modal one's too).

#include "platform/user/User.h"

#include <string>

namespace platform::user {

HWND FindRemoteWindow(const wchar_t* title);
bool IsRemoteWindow(HWND window);
LRESULT SendRemoteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::user
