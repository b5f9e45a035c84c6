#pragma once
// The system's single-line edit control ("EDIT"): typed characters go in at the end of its
// text (backspace takes the last one off), it tells its parent of changes and focus by
// WM_COMMAND notifications, and asks the parent for its colours with WM_CTLCOLOREDIT.

#include "platform/WinTypes.h"
#include "platform/user/User.h"

#define WC_EDITW L"EDIT"

#define ES_LEFT 0x0000L
#define ES_AUTOHSCROLL 0x0080L

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300

#define WM_CTLCOLOREDIT 0x0133
// What MFC's reflected control-colour message carries: WM_REFLECT_BASE + WM_CTLCOLOR.
#define WM_CTLCOLOR 0x0019

#define DLGC_WANTCHARS 0x0080
#define DLGC_HASSETSEL 0x0008

namespace platform {
// Registers "EDIT" once; later calls do nothing.
void RegisterEditClass();
} // namespace platform
