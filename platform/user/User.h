#pragma once
// Windows and messages of the platform layer: window classes, windows with their window
// procedures and window longs, per-thread message queues (sent, posted and timer
// messages), and the screen DC.
//
// Message queues are reachable only inside this process. A window belongs to the thread
// that created it: its procedure runs on that thread, SendMessageW from another thread
// waits until the owner takes the message in GetMessageW, PeekMessageW or a SendMessageW
// of its own. When a thread ends, its windows and timers go without further messages.
//
// Window longs are pointer-sized: SetWindowLongW and GetWindowLongW carry a LONG_PTR, and
// each byte index of the extra window bytes (0 <= index <= cbWndExtra - 4) is a slot of
// its own, so code that keeps a pointer in four extra bytes stays correct on 64 bits.
//
// Top-level windows are reported to a display backend (see DisplayBackend.h), which
// shows them and turns input into posted messages.
//
// The screen and the z-order. Every window draws on one screen surface. Windows lie over
// each other in the order of creation: a child over its parent and over the siblings made
// before it, a top-level window over the older ones. A top-level window without WS_VISIBLE
// still paints on the screen (the program composes the screen, the tests' windows are never
// shown) but lies beneath every visible one, and its windows cover no window of another
// top-level one. A child is on the screen while it and each of
// its parents are visible. A window's DC (GetDC, BeginPaint and so the erase) draws only
// within its visible region (a paint's only within its update area too): its rectangle cut to each
// parent's, less every window on the screen that lies above it, as if every window had
// WS_CLIPSIBLINGS; less its children too only with WS_CLIPCHILDREN. Without it a window draws over
// its children, and once a DC of it that drew is released its children within its area paint again.
// What a window covered paints again (WM_PAINT with erase) in the windows beneath it, its parents
// too, when it is hidden, destroyed, moved or sized (then where its new place does not cover); a
// window that is shown, moved or sized paints again whole with its children.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

using WNDPROC = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void(CALLBACK*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// Error codes of the window layer.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_NOT_ENOUGH_QUOTA 1816L

// ---------------------------------------------------------------------------
// Window classes.

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
using LPWNDCLASSW = WNDCLASSW*;

// Classes are process-wide and named case-insensitively; the instance is recorded but
// does not take part in the lookup.
// A class stays registered for the life of the process.
ATOM RegisterClassW(const WNDCLASSW* wndClass);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW wndClass);

// ---------------------------------------------------------------------------
// Windows.

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_BORDER 0x00800000L

#define WS_EX_TOPMOST 0x00000008L

#define CW_USEDEFAULT (static_cast<int>(0x80000000))

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCTW = CREATESTRUCTW*;

// Sends WM_CREATE with the CREATESTRUCTW (lpCreateParams = param); a result of -1 destroys
// the window and fails the call. A child's menu argument is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Only the owning thread may destroy a window: WM_DESTROY to it, then its children are
// destroyed, then WM_NCDESTROY; its timers end with it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
// Moves a child window to another parent, keeping its position in the parent; answers the
// old parent, null (ERROR_INVALID_WINDOW_HANDLE) when either window does not exist.
HWND SetParent(HWND window, HWND newParent);
DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId);
BOOL GetClientRect(HWND window, LPRECT rect);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

// Answers whether the window was visible before; a change sends WM_SHOWWINDOW.
BOOL ShowWindow(HWND window, int command);
// Whether the window and each of its parents have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);

#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

LONG_PTR GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    return GetWindowLongW(window, index);
}
inline LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    return SetWindowLongW(window, index, value);
}

// Handles WM_CLOSE (destroys the window), WM_PAINT (BeginPaint and EndPaint: the erase
// asked for, nothing else painted) and WM_ERASEBKGND (the class's brush); answers 0 to
// everything else.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Messages.

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCDESTROY 0x0082
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_KEYLAST 0x0109
#define WM_TIMER 0x0113
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_MOUSELAST 0x020E
#define WM_USER 0x0400
#define WM_APP 0x8000

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// On the window's own thread the procedure is called at once; from another thread the
// call waits for the owner (handling messages sent to the waiting thread meanwhile).
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts to the calling thread's queue. A queue holds at most 10000 posted
// messages; beyond that posting fails with ERROR_NOT_ENOUGH_QUOTA.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// With any of these, PeekMessageW leaves the messages other threads send waiting unless
// PM_QS_SENDMESSAGE is among them (a caller emptying its queue under a running operation
// holds them back so); posted messages, paint and timers are taken as without them.
#define PM_QS_INPUT 0x04070000u
#define PM_QS_POSTMESSAGE 0x00980000u
#define PM_QS_PAINT 0x00200000u
#define PM_QS_SENDMESSAGE 0x00400000u

// The filter window is null for every message of the thread, or one window of the
// thread; the message range 0, 0 takes every message. Sent messages are handled first,
// then posted messages in order, then WM_QUIT, then due timers. GetMessageW answers 0 for
// WM_QUIT and -1 for an invalid filter window.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove);
BOOL TranslateMessage(const MSG* message);
// Calls the window's procedure, or for a WM_TIMER of a live timer with a timer procedure
// that procedure (a posted WM_TIMER never makes its lParam a function to call). A message
// of a destroyed window or of another thread's window is dropped and answers 0.
LRESULT DispatchMessageW(const MSG* message);
// Waits until a message arrives in the calling thread's queue.
BOOL WaitMessage();
// Without handles only: waits until a message is posted or sent to the calling thread's
// queue after the call began, at most the time given. WAIT_OBJECT_0 when one came, else
// WAIT_TIMEOUT; WAIT_FAILED with handles.
#define QS_ALLINPUT 0x04FFu
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask);

// ---------------------------------------------------------------------------
// Timers: WM_TIMER comes when the thread's queue has nothing else and the time has come
// (GetTickCount), at most once per period.

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

// A timer of a window replaces the window's timer of the same id; without a window the
// id is chosen and answered. The window must belong to the calling thread.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------------------------
// Device contexts of the screen. Window DCs come with painting.

// GetDC(NULL) is a DC on the screen surface; ReleaseDC ends it.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// ---------------------------------------------------------------------------
// Painting. A window collects an update area (kept as its bounding rectangle); while a
// window of the thread has one, GetMessageW and PeekMessageW answer WM_PAINT for it after
// the posted messages and before the timers, until BeginPaint or ValidateRect empties it.
// DefWindowProcW validates on WM_PAINT, erasing first when the update asked for it.

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// A null rectangle means the whole client area.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
// Answers whether the window has an update area; rect (when given) receives its bounds.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_ERASEBKGND (wParam = the DC) when an erase was asked for, validates the update
// area and answers a DC of the window that draws within it (within the whole window when
// the window had none); EndPaint releases it.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Sends WM_PAINT at once when the window has an update area.
BOOL UpdateWindow(HWND window);

#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
// RDW_INVALIDATE adds the rectangle (null: the whole client area) to the update area, with
// RDW_ERASE asking for WM_ERASEBKGND; RDW_ALLCHILDREN does the same for every descendant on
// the screen where it lies within the rectangle. RDW_UPDATENOW then paints at once each
// window of the tree that has an update area and is on the screen, parents before their
// children, until none has one left. The region must be null.
BOOL RedrawWindow(HWND window, const RECT* update, HRGN region, UINT flags);

// ---------------------------------------------------------------------------
// Window geometry and text.

// Screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// The deepest visible window under the screen point: in the active window when it holds
// the point, else in the newest visible top-level window that does; a later child lies
// over an earlier one. Null when no window is there.
HWND WindowFromPoint(POINT point);
// x, y relative to the parent (the screen for top-level windows); sends WM_SIZE with the
// new client size when the size changes, then WM_WINDOWPOSCHANGED (lParam a WINDOWPOS).
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// The z-order stays the order of creation; insertAfter is ignored. SWP_HIDEWINDOW hides the
// window, SWP_SHOWWINDOW shows it without activating it.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E

// WM_SETTEXT and WM_GETTEXT through the window procedure; DefWindowProcW keeps the text.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// The top-level window with the class (null: any) and the title (null: any), titles
// compared exactly: one of this process, else, by title, one that another process of the
// user publishes (PublishTopLevelWindows); null when there is none.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL SetForegroundWindow(HWND window);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND window, LPARAM lParam);
// Calls the procedure for each top-level window of the process, the topmost first, until it
// answers FALSE.
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam);
// The window's class name, cut to the buffer with its NUL; answers the characters copied.
int GetClassNameW(HWND window, LPWSTR buffer, int maxCount);
HWND GetForegroundWindow();

// WM_COPYDATA hands a block of bytes to a window: wParam the sender's window, lParam a
// COPYDATASTRUCT valid for the duration of the send.
#define WM_COPYDATA 0x004A
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;
#define WM_SETTINGCHANGE 0x001A
#define SETTINGCHANGE_RESET 0x3002

namespace platform {
// The largest text block a window accepts by WM_COPYDATA.
constexpr DWORD kMaxCopyDataBytes = 2048;
// The wide text of a WM_COPYDATA block, its UTF-16 units ended at the first zero or at
// cbData / 2: false for a block without data, of an odd size, or outside 2 to
// kMaxCopyDataBytes bytes.
bool CopyDataText(const COPYDATASTRUCT* data, std::wstring& text);
// Lets the user's other processes find this process's top-level windows by title
// (FindWindowW) and send them WM_COPYDATA and messages without pointers, through a socket
// in the lock folder; called again after the lock folder changed, it moves there.
void PublishTopLevelWindows();
// Ends the publication: the other processes no longer find this process's windows.
void WithdrawTopLevelWindows();
} // namespace platform

int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);

// ---------------------------------------------------------------------------
// Input state: mouse capture, keyboard focus and the keys held down.

#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// One capture for the process: the backend sends the mouse to the capturing window.
HWND SetCapture(HWND window);
HWND GetCapture();
BOOL ReleaseCapture();

// The predefined cursors LoadCursorW knows (as resource ids in the name's place).
inline LPCWSTR MakeCursorId(unsigned id) {
    return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id));
}
#define IDC_ARROW MakeCursorId(32512)
#define IDC_WAIT MakeCursorId(32514)
// A predefined cursor (the instance null); null for any other name.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// The process's current cursor; answers the one before. The display backend shows it;
// headless, nothing does.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Whether the cursor is the predefined wait cursor.
namespace platform {
bool IsWaitCursor(HCURSOR cursor);
}

// Sends WM_KILLFOCUS to the old focus and WM_SETFOCUS to the new one; answers the old.
HWND SetFocus(HWND window);
HWND GetFocus();

// The calling thread's key state, as of the keyboard messages it has taken from its queue
// (WM_KEYDOWN holds a key down, WM_KEYUP lets it go): negative while held.
SHORT GetKeyState(int virtualKey);

// ---------------------------------------------------------------------------
// Scroll bars of windows made with WS_HSCROLL or WS_VSCROLL: the layer keeps their
// settings; the backend draws none.

#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L

#define SB_HORZ 0
#define SB_VERT 1

#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_LINELEFT 0
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Answers the new position.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);

// System parameters: only SPI_GETOEMINFO, the device's OEM information text, which here
// is "Ruvato Linux" (cut to the given number of characters with its NUL); FALSE for other
// actions.
#define SPI_GETOEMINFO 258
BOOL SystemParametersInfoW(UINT action, UINT parameter, PVOID data, UINT winIni);

// ---------------------------------------------------------------------------
// Activation: one active top-level window for the process. A change sends WM_ACTIVATE to
// the window that loses it (wParam WA_INACTIVE, lParam the new one) and then to the window
// that gains it (WA_ACTIVE, lParam the old one).

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// Answers the window active before; null and nothing sent for a window that does not exist.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// ---------------------------------------------------------------------------
// Hot keys: a key registered for a window reaches that window as WM_HOTKEY (wParam the
// hot key's id, lParam the modifiers in the low word and the virtual-key code in the high
// word) in place of its keyboard messages, wherever the focus is. A key registered with
// MOD_KEYUP also reports its release, with MOD_KEYUP in the modifiers; the release of
// any other hot key is dropped. Keys come from the display backend and from the program's
// scripts through platform::PostKeyMessage.

#define WM_HOTKEY 0x0312
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008
#define MOD_KEYUP 0x1000
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L
#define ERROR_HOTKEY_NOT_REGISTERED 1419L

// The same window and id again replaces that registration. A key that another
// registration holds is taken over by the newest one until that is released, when the one
// before holds it again (a dialog over a dialog takes the keys and hands them back). A
// window that does not exist fails with ERROR_INVALID_WINDOW_HANDLE.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
// Fails with ERROR_HOTKEY_NOT_REGISTERED when the window has no hot key of the id.
BOOL UnregisterHotKey(HWND window, int id);

namespace platform {
struct HotKeyRegistration {
    HWND window;
    int id;
    UINT modifiers;
    UINT virtualKey;
};
// The registrations of live windows, in the order they were made.
std::vector<HotKeyRegistration> RegisteredHotKeys();
// A key pressed (down) or released: WM_HOTKEY to the window holding it as a hot key, else
// WM_KEYDOWN or WM_KEYUP posted to the target. Answers whether a message was posted.
bool PostKeyMessage(HWND target, bool down, UINT virtualKey);
// True when every thread with a message queue waits for messages with nothing to take: no
// message sent or posted, no quit, no window to paint, no timer due at the present tick
// count, and no thread still handling a message it took (a thread counts as handling from
// the moment GetMessageW or PeekMessageW with PM_REMOVE hands it a message until it next
// waits in GetMessageW, WaitMessage or MsgWaitForMultipleObjects, or peeks and finds
// nothing); besides, no work begun with BeginPendingWork is open and no idle check reports
// work. A thread with something due is woken. Scripts wait for it between their steps.
bool IsMessageIdle();
// Work handed to a thread outside the message queues (a worker's job, a thread started
// for one): the program counts as busy from BeginPendingWork, called before the hand-over,
// until the matching EndPendingWork, called once the work is done.
void BeginPendingWork();
void EndPendingWork();
// A source of work the idle test asks too: busy answers true while work is due or under
// way there. Called without the window layer's lock; the same owner again replaces it.
void AddIdleCheck(const void* owner, std::function<bool()> busy);
void RemoveIdleCheck(const void* owner);
// The calling thread's idle hook (an empty function removes it): whenever GetMessageW or
// WaitMessage on this thread finds nothing to take and IsMessageIdle holds, it calls the
// hook before it waits, in whatever message loop (a modal dialog's too) the thread runs.
// The hook answers true when it gave the program something to do (the loop looks again at
// once), false when it waits for something outside (the loop sleeps a millisecond). While
// the program is not idle the thread looks again every millisecond.
void SetMessageIdleHook(std::function<bool()> hook);
} // namespace platform
