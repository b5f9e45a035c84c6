#pragma once
// A small tooltip window that the map overlays show next to a tapped sign: it sizes itself
// to its text, stays on top, keeps inside its owner (the map window) and hides itself after
// its display time or when it is tapped. All of it runs on the owner's thread.

#include "framework/core/ConnectionList.h"
#include "framework/core/MessageWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstdint>

class PopupTextWindow {
public:
    // Registers the window class once per process with a background brush of the colour
    // (0x00BBGGRR); with an owner, creates the window at once (default face and size).
    PopupTextWindow(HWND owner, COLORREF background);
    // Hides and destroys the window and deletes the font.
    ~PopupTextWindow();
    PopupTextWindow(const PopupTextWindow&) = delete;
    PopupTextWindow& operator=(const PopupTextWindow&) = delete;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Answers the existing window when there is one. The size limit becomes the owner's
    // window rectangle without its right 20 % and its lower 50 %. A size of 0 points asks
    // for the 12-point default; without a face the Swiss family is used.
    HWND Create(HWND owner, LPCWSTR faceName, int pointSize);
    // Shows the text at the point (owner's client coordinates; a negative x centres the
    // popup on |x|) for the display time. False before Create, for a null or empty text,
    // and when the timer cannot be started (the popup then stays hidden).
    bool Show(POINT point, LPCWSTR text, UINT format);
    void Hide();
    void Destroy();

    HWND GetHwnd() const { return messageWindow_.hwnd; }
    RECT GetSizeLimit() const { return sizeLimit_; }

    // Milliseconds; the owner may change it (the overlays use 5000).
    DWORD displayTime = kDefaultDisplayTime;

    static constexpr DWORD kDefaultDisplayTime = 1500;
    static constexpr UINT_PTR kHideTimer = 2012;
    // Class style of the popup class, as the device registers it.
    static constexpr UINT kClassStyle = 0x4008;
    // DT_WORDBREAK | DT_NOCLIP | DT_EXTERNALLEADING | DT_NOPREFIX, and DT_CALCRECT to measure.
    static constexpr UINT kPaintFlags = 0xB10;
    static constexpr UINT kMeasureFlags = 0xF10;
    // The window's frame around the measured text.
    static constexpr int kExtraWidth = 6;
    static constexpr int kExtraHeight = 4;

private:
    void OnTimer(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnPaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnSetText(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnTap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void Position(POINT point);

    vexo::ConnectionList connections_;
    MessageWindow messageWindow_;
    HWND owner_ = nullptr;
    HFONT font_ = nullptr;
    UINT textFormat_ = 0;
    RECT sizeLimit_{0, 0, 100, 100};
};
