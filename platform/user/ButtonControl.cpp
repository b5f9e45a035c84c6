// The "BUTTON" window class and enabling windows.

#include "platform/user/Controls.h"

#include <string>

namespace {

// Window long 0 of a button: its BST_* state bits.
constexpr int kStateSlot = 0;

// The check, pushed and focus bits share this one value, so a caller that changes one bit must
// read the value, mask it and write it all back through SetState.
LONG_PTR State(HWND window) {
    return GetWindowLongW(window, kStateSlot);
}

// An unchanged state returns early, so a repeated key-down or a second BM_SETCHECK with the same
// value causes no repaint.
void SetState(HWND window, LONG_PTR state) {
    if (State(window) == state)
        return;
    SetWindowLongW(window, kStateSlot, state);
    InvalidateRect(window, nullptr, FALSE);
}

LONG_PTR Kind(HWND window) {
    return GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
}

// An automatic check box flips before the parent is told, so the parent's WM_COMMAND handler
// already reads the new state; for other kinds the check bit is left alone. The message is sent
// last, and ButtonProc does not use the window after Click returns.
void Click(HWND window) {
    if (Kind(window) == BS_AUTOCHECKBOX)
        SetState(window, State(window) ^ BST_CHECKED);
    const auto id = static_cast<UINT>(GetWindowLongW(window, GWL_ID));
    SendMessageW(GetParent(window), WM_COMMAND, MAKELONG(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(window, &client);
    const LONG_PTR state = State(window);
    // An owner-drawn button paints nothing itself: the parent gets the device context, the whole
    // client area and the state translated from BST_* to ODS_* bits. The message is sent
    // synchronously, so the item can live on the stack.
    if (Kind(window) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetWindowLongW(window, GWL_ID));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) |
                         ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
        item.hwndItem = window;
        item.hDC = dc;
        item.rcItem = client;
        SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
        // A plain face: the surface, a frame and the centred text.
        HBRUSH face =
            CreateSolidBrush(GetSysColor((state & BST_PUSHED) ? COLOR_BTNTEXT : COLOR_BTNFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
        WCHAR text[256] = {};
        // Holds 255 characters and the terminating null; longer text is cut when drawn.
        GetWindowTextW(window, text, 256);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click, so it must act as
    // a press too or that tap would be lost.
    case WM_LBUTTONDBLCLK:
        SetCapture(window);
        SetFocus(window);
        // The state is read after SetFocus, which sends WM_SETFOCUS; a value read earlier would
        // write the focus bit back as it was.
        SetState(window, State(window) | BST_PUSHED);
        return 0;
    case WM_LBUTTONUP: {
        // Without the capture the press did not begin here or was taken over, so the release is no
        // click.
        if (GetCapture() != window)
            return 0;
        ReleaseCapture();
        const bool pushed = (State(window) & BST_PUSHED) != 0;
        SetState(window, State(window) & ~LONG_PTR{BST_PUSHED});
        RECT client{};
        GetClientRect(window, &client);
        // Capture also delivers releases outside the window, so the coordinates are signed: a low
        // word of 0xFFFB is -5, left of the client area.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        // A press that lost the focus has had its pushed bit cleared and does not click, nor does
        // a release outside the button.
        if (pushed && x >= client.left && x < client.right && y >= client.top && y < client.bottom)
            Click(window);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetState(window, State(window) | BST_PUSHED);
        return 0;
    case WM_KEYUP:
        // The pushed bit is required so that a space bar pressed in another window and released
        // here does not click.
        if (wParam == VK_SPACE && (State(window) & BST_PUSHED)) {
            SetState(window, State(window) & ~LONG_PTR{BST_PUSHED});
            Click(window);
        }
        return 0;
    case WM_SETFOCUS:
        SetState(window, State(window) | BST_FOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus also abandons a press that is under way.
        SetState(window, State(window) & ~LONG_PTR{BST_FOCUS | BST_PUSHED});
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON |
               (Kind(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
        return State(window) & BST_CHECKED;
    case BM_SETCHECK:
        // Just BST_CHECKED sets the bit; another value clears it. The parent is not notified,
        // unlike after a click.
        SetState(window, (State(window) & ~LONG_PTR{BST_CHECKED}) |
                             (wParam == BST_CHECKED ? BST_CHECKED : 0));
        return 0;
    case BM_GETSTATE:
        return State(window);
    case BM_CLICK:
        // A click as by a tap, on a button that takes input.
        if (platform::TakesInput(window))
            Click(window);
        return 0;
    case BM_SETSTATE:
        SetState(window,
                 wParam ? State(window) | BST_PUSHED : State(window) & ~LONG_PTR{BST_PUSHED});
        return 0;
    case BM_SETSTYLE: {
        const LONG_PTR style = GetWindowLongW(window, GWL_STYLE);
        // Replaces the type bits alone, so visibility, WS_DISABLED and the other style bits
        // survive.
        SetWindowLongW(window, GWL_STYLE,
                       (style & ~LONG_PTR{BS_TYPEMASK}) | (LONG_PTR(wParam) & BS_TYPEMASK));
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_SETTEXT: {
        // The default procedure handles the new text first, so the repaint that follows draws it.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return result;
    }
    case WM_PAINT:
        Paint(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void platform::RegisterButtonClass() {
    // The static initialiser runs once, so later calls do nothing, even if the registration
    // failed.
    static const bool registered = [] {
        WNDCLASSW button{};
        button.style = CS_DBLCLKS;
        button.lpfnWndProc = ButtonProc;
        // Room for the one 4-byte window long that holds the state; State and SetState depend on
        // it.
        button.cbWndExtra = 4;
        button.lpszClassName = L"BUTTON";
        return RegisterClassW(&button) != 0;
    }();
    (void)registered;
}

// Returns whether the window was disabled before the call. If nothing changes, no WM_ENABLE is
// sent and the focus stays. Otherwise the style is written first, so handlers that run during the
// focus change and WM_ENABLE already see the new state.
BOOL EnableWindow(HWND window, BOOL enable) {
    const LONG_PTR style = GetWindowLongW(window, GWL_STYLE);
    const bool wasDisabled = (style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    SetWindowLongW(window, GWL_STYLE,
                   enable ? style & ~LONG_PTR{WS_DISABLED} : style | WS_DISABLED);
    if (!enable) {
        // The focus leaves the disabled window and its children.
        for (HWND focus = GetFocus(); focus != nullptr; focus = GetParent(focus)) {
            if (focus == window) {
                SetFocus(nullptr);
                break;
            }
            // Stops at the first window that is not a child, because GetParent of such a window
            // gives its owner, whose disabling must not take the focus from here.
            if ((GetWindowLongW(focus, GWL_STYLE) & WS_CHILD) == 0)
                break;
        }
    }
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    return IsWindow(window) && (GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) == 0;
}

// Unlike IsWindowEnabled, this checks the parents as well: an enabled button in a disabled dialog
// takes no input. The walk ends at the first window that is not a child, so a disabled owner does
// not count.
bool platform::TakesInput(HWND window) {
    for (; window != nullptr; window = GetParent(window)) {
        const LONG_PTR style = GetWindowLongW(window, GWL_STYLE);
        if (!IsWindow(window) || (style & WS_DISABLED) != 0)
            return false;
        if ((style & WS_CHILD) == 0)
            return true;
    }
    // Reached for a null window, or when the parents run out before a top-level window is found.
    return false;
}

// A fixed palette; an index not listed gives mid-grey instead of an error.
COLORREF GetSysColor(int index) {
    switch (index) {
    case COLOR_BTNFACE:
        return RGB(192, 192, 192);
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    default:
        return RGB(128, 128, 128);
    }
}
