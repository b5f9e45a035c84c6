// The "EDIT" window class.

#include "platform/user/EditControl.h"

#include "platform/user/Controls.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace {

// The caret of each edit that has been given one (EM_SETSEL); others have it at the end.
std::mutex caretsLock;
std::map<HWND, std::pair<int, int>> carets;

std::pair<int, int> Selection(HWND window, int length) {
    std::lock_guard<std::mutex> guard(caretsLock);
    auto found = carets.find(window);
    if (found == carets.end())
        return {length, length};
    return {std::min(found->second.first, length), std::min(found->second.second, length)};
}

void SetSelection(HWND window, int start, int end, int length) {
    auto clamp = [&](int value) { return value < 0 || value > length ? length : value; };
    std::lock_guard<std::mutex> guard(caretsLock);
    carets[window] = {clamp(start), clamp(end)};
}

void ForgetSelection(HWND window) {
    std::lock_guard<std::mutex> guard(caretsLock);
    carets.erase(window);
}

std::wstring Text(HWND window) {
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

void Notify(HWND window, WORD code) {
    const auto id = static_cast<UINT>(GetWindowLongW(window, GWL_ID));
    SendMessageW(GetParent(window), WM_COMMAND, MAKELONG(id, code),
                 reinterpret_cast<LPARAM>(window));
}

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(window, &client);
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    if (brush == nullptr) {
        // No colours from the parent: the DC's background colour.
        HBRUSH back = CreateSolidBrush(GetBkColor(dc));
        FillRect(dc, &client, back);
        DeleteObject(back);
    } else {
        FillRect(dc, &client, brush);
    }
    const std::wstring text = Text(window);
    RECT inner{client.left + 2, client.top, client.right - 2, client.bottom};
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    EndPaint(window, &paint);
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR: {
        const auto character = static_cast<wchar_t>(wParam);
        std::wstring text = Text(window);
        if (character == VK_BACK) {
            if (text.empty())
                return 0;
            text.pop_back();
        } else if (character >= 0x20) {
            text += character;
        } else {
            return 0; // Return, tabs and control characters: a single line takes none
        }
        SetWindowTextW(window, text.c_str());
        ForgetSelection(window); // typing leaves the caret at the end
        InvalidateRect(window, nullptr, TRUE);
        Notify(window, EN_CHANGE);
        return 0;
    }
    case EM_GETSEL: {
        const auto [start, end] = Selection(window, static_cast<int>(Text(window).size()));
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        SetSelection(window, static_cast<int>(wParam), static_cast<int>(lParam),
                     static_cast<int>(Text(window).size()));
        return 0;
    case EM_SCROLLCARET:
        return 0; // the whole text is always in view
    case WM_NCDESTROY:
        ForgetSelection(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFOCUS:
        Notify(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(window, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_PAINT:
        Paint(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void platform::RegisterEditClass() {
    static const bool registered = [] {
        WNDCLASSW edit{};
        edit.lpfnWndProc = EditProc;
        edit.lpszClassName = WC_EDITW;
        return RegisterClassW(&edit) != 0;
    }();
    (void)registered;
}
