#pragma once
// The system's button control ("BUTTON"), owner-draw notifications and enabling windows.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#define WM_ENABLE 0x000A
#define WM_SETCURSOR 0x0020
#define WM_CANCELMODE 0x001F
#define WM_DRAWITEM 0x002B
#define WM_FONTCHANGE 0x001D
#define WM_SYSCOLORCHANGE 0x0015
#define WM_GETDLGCODE 0x0087

// Edit control selection messages: EM_GETSEL answers the start in the low word and the end
// in the high word.
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7

#define HWND_BROADCAST (reinterpret_cast<HWND>(0xFFFF))

// Button styles (the low 4 bits are the kind).
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL

#define BN_CLICKED 0

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
// Clicks an enabled button: the parent gets BN_CLICKED.
#define BM_CLICK 0x00F5

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

#define DLGC_WANTARROWS 0x0001
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_BUTTON 0x2000

#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010

#define SWP_FRAMECHANGED 0x0020

#define COLOR_BTNFACE 15
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Sets or clears WS_DISABLED and sends WM_ENABLE when that changes; answers whether the
// window was disabled before. A window disabled while it or one of its child windows has the
// focus takes the focus away.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
namespace platform {
// Whether input reaches the window: it is enabled, and so is every window it is a child of
// (WS_CHILD) up to its top-level window. A modal dialog disables the window beneath it, so
// taps, keys and button clicks reach only the dialog and its children.
bool TakesInput(HWND window);
} // namespace platform
// The device's fixed system colours.
COLORREF GetSysColor(int index);

// The button control: a tap or Space presses it, releasing it inside sends BN_CLICKED
// (WM_COMMAND) to the parent; an owner-draw button has its parent paint it through
// WM_DRAWITEM. A check box (BS_AUTOCHECKBOX) toggles on a click.
namespace platform {
// Registers the "BUTTON" class once; later calls do nothing.
void RegisterButtonClass();
} // namespace platform
