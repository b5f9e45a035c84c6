/*
 * Shows a short text in a popup over an owner window and hides it after a time or a tap. Create
 * sets the size limit and makes the hidden window and its font. Show then sets the window text,
 * whose WM_SETTEXT handler measures it and resizes the window, so that Position can place a window
 * of the final size. Painting reads the same text back from the window and draws it with the
 * format Show stored.
 */
#include "maprender/PopupTextWindow.h"

#include "framework/core/MessageHandler.h"
#include "framework/core/MessageWindowClass.h"

#include <algorithm>
#include <cwchar>

namespace {

// Tag type that gives the popup its own instantiation of MessageWindowClass.
struct PopupKind {};
using PopupClass = MessageWindowClass<PopupKind>;

// The longest window text the popup draws.
constexpr int kMaxText = 1024;
// The default text size: 12 points.
constexpr int kDefaultPointSize = -12;

} // namespace

PopupTextWindow::PopupTextWindow(HWND owner, COLORREF background) {
    WNDCLASSW wndClass{};
    wndClass.style = kClassStyle;
    wndClass.lpfnWndProc = DefWindowProcW;
    // A registered class owns its background brush, so the brush is deleted here only when
    // Register answers 0.
    HBRUSH brush = CreateSolidBrush(background);
    wndClass.hbrBackground = brush;
    // The class is registered once: a later popup keeps the first one's brush.
    if (PopupClass::Register(wndClass, nullptr) == 0)
        DeleteObject(brush);
    // Connected before Create, so the handlers are in place for the window's first messages.
    ConnectMessage(messageWindow_, WM_TIMER, this, &PopupTextWindow::OnTimer);
    ConnectMessage(messageWindow_, WM_PAINT, this, &PopupTextWindow::OnPaint);
    ConnectMessage(messageWindow_, WM_SETTEXT, this, &PopupTextWindow::OnSetText);
    ConnectMessage(messageWindow_, WM_LBUTTONDOWN, this, &PopupTextWindow::OnTap);
    if (owner != nullptr)
        Create(owner, nullptr, 0);
}

PopupTextWindow::~PopupTextWindow() {
    Hide();
    // The window goes before the font, because OnSetText and OnPaint select that font.
    Destroy();
    if (font_ != nullptr)
        DeleteObject(font_);
    messageWindow_.destroy();
}

HWND PopupTextWindow::Create(HWND owner, LPCWSTR faceName, int pointSize) {
    if (GetHwnd() != nullptr)
        return GetHwnd();
    owner_ = owner;
    RECT ownerRect{};
    if (owner != nullptr && GetWindowRect(owner, &ownerRect)) {
        const LONG width = ownerRect.right - ownerRect.left;
        const LONG height = ownerRect.bottom - ownerRect.top;
        // An owner of 800 by 480 at the origin gives the limit 0, 0, 640, 240.
        sizeLimit_ = RECT{ownerRect.left, ownerRect.top, ownerRect.right - width * 20 / 100,
                          ownerRect.bottom - height * 50 / 100};
    }
    CreateWindowExW(WS_EX_TOPMOST, PopupClass::ClassName(), L"",
                    WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0,
                    sizeLimit_.right - sizeLimit_.left, sizeLimit_.bottom - sizeLimit_.top, owner,
                    nullptr, nullptr, &messageWindow_);

    LOGFONTW logFont{};
    HDC screen = GetDC(nullptr);
    const int size = pointSize == 0 ? kDefaultPointSize : pointSize;
    // At 96 dpi the default of -12 gives +16, which GDI takes as a cell height; a positive 12
    // gives -16, a character height.
    logFont.lfHeight = -(GetDeviceCaps(screen, LOGPIXELSY) * size) / 72;
    ReleaseDC(nullptr, screen);
    logFont.lfClipPrecision = 2;
    if (faceName != nullptr)
        std::wcsncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    else
        logFont.lfPitchAndFamily = FF_SWISS;
    // The font outlives Destroy, so a later Create keeps the first face and size.
    if (font_ == nullptr)
        font_ = CreateFontIndirectW(&logFont);
    return GetHwnd();
}

bool PopupTextWindow::Show(POINT point, LPCWSTR text, UINT format) {
    HWND window = GetHwnd();
    if (window == nullptr)
        return false;
    // Also stops the timer of the previous text, which could otherwise hide the new one early.
    Hide();
    UpdateWindow(window);
    if (text == nullptr || text[0] == L'\0')
        return false;
    // Stored first: SetWindowTextW runs OnSetText before it returns, and that measures with this
    // format.
    textFormat_ = format;
    SetWindowTextW(window, text);
    Position(point);
    // Started before the window is shown, so a popup that nothing would hide never appears.
    if (SetTimer(window, kHideTimer, displayTime, nullptr) == 0)
        return false;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Shown again: the whole popup paints, background first.
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

void PopupTextWindow::Hide() {
    HWND window = GetHwnd();
    if (window == nullptr)
        return;
    KillTimer(window, kHideTimer);
    ShowWindow(window, SW_HIDE);
}

void PopupTextWindow::Destroy() {
    HWND window = GetHwnd();
    messageWindow_.hwnd = nullptr;
    if (window != nullptr)
        DestroyWindow(window);
}

void PopupTextWindow::OnSetText(UINT, WPARAM, LPARAM lParam, LRESULT*, BYTE*) {
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    HWND window = GetHwnd();
    if (text == nullptr || window == nullptr)
        return;
    RECT rect = sizeLimit_;
    HDC dc = GetDC(window);
    HGDIOBJ old = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    // Measuring wraps the text at the limit's width and changes only the rectangle; nothing is
    // drawn. A text of 90 by 32 pixels makes a window of 96 by 36.
    DrawTextW(dc, text, -1, &rect, textFormat_ | kMeasureFlags);
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(window, dc);
    MoveWindow(window, rect.left, rect.top, rect.right + kExtraWidth - rect.left,
               rect.bottom + kExtraHeight - rect.top, TRUE);
    // Not handled: the default procedure keeps the text.
}

void PopupTextWindow::Position(POINT point) {
    HWND window = GetHwnd();
    if (owner_ != nullptr)
        ClientToScreen(owner_, &point);
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    // The point is in screen coordinates by now. With the owner's client area starting at screen x
    // 0, -200 and a frame 96 wide give 200 - 48 = 152.
    if (point.x < 0)
        point.x = -point.x - (frame.right - frame.left) / 2;
    RECT ownerRect{};
    if (owner_ != nullptr && GetWindowRect(owner_, &ownerRect)) {
        // Two pixels inside the owner's right edge; above the point when it would pass the
        // owner's bottom and there is room above.
        const LONG over = client.right - ownerRect.right + point.x;
        // With a client width of 94, an owner's right edge at 800 and x at 750, over is 44 and x
        // becomes 704, so the client width ends at 798.
        if (over + 2 > 0)
            point.x = std::max<LONG>(0, point.x - (over + 2));
        if (client.bottom - ownerRect.bottom + point.y > 0 &&
            point.y - client.bottom >= ownerRect.top)
            point.y -= client.bottom;
    }
    SetWindowPos(window, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

// Marks the message handled, since BeginPaint and EndPaint already validate the window here. The
// paint flags wrap as the measuring flags do, so the lines fit the measured size.
void PopupTextWindow::OnPaint(UINT, WPARAM, LPARAM, LRESULT*, BYTE* handled) {
    *handled = 1;
    HWND window = GetHwnd();
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(window, &client);
    HGDIOBJ old = font_ != nullptr ? SelectObject(dc, font_) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    WCHAR text[kMaxText + 1] = {};
    GetWindowTextW(window, text, kMaxText + 1);
    DrawTextW(dc, text, -1, &client, textFormat_ | kPaintFlags);
    if (old != nullptr)
        SelectObject(dc, old);
    EndPaint(window, &paint);
}

// A window timer repeats until it is killed; Hide kills it, so it acts once per Show.
void PopupTextWindow::OnTimer(UINT, WPARAM wParam, LPARAM, LRESULT*, BYTE*) {
    if (wParam == kHideTimer)
        Hide();
}

void PopupTextWindow::OnTap(UINT, WPARAM, LPARAM, LRESULT*, BYTE*) {
    Hide();
}
