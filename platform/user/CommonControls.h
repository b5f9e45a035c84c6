#pragma once
// The static text control ("STATIC"), the progress bar ("msctls_progress32") and the
// lookup of a dialog's controls by id.

#include "platform/WinTypes.h"
#include "platform/user/User.h"

#define WC_STATICW L"STATIC"
#define PROGRESS_CLASSW L"msctls_progress32"

// A static control asks its parent for the brush of its background (wParam the DC, lParam
// the control); the null brush leaves the background as it is, no answer paints the face.
#define WM_CTLCOLORSTATIC 0x0138

#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L

#define PBS_SMOOTH 0x01

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

// The child of the window with that control id, or null.
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);

namespace platform {
// Registers "STATIC" and "msctls_progress32" once; later calls do nothing. A progress bar
// keeps its range (0 to 100 at first, a 16-bit maximum as PBM_SETRANGE gives it), its
// position (clamped to the range; PBM_STEPIT wraps to the minimum past the maximum, as
// the system's bar does) and its step (10 at first).
void RegisterCommonControls();
} // namespace platform
