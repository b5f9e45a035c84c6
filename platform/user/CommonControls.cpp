// The "STATIC" and "msctls_progress32" window classes and the lookup of dialog items.

#include "platform/user/CommonControls.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Controls.h"
#include "platform/user/detail/UserState.h"

#include <algorithm>
#include <mutex>

namespace {

// Window longs of a progress bar.
constexpr int kMinimumSlot = 0;
constexpr int kMaximumSlot = 4;
constexpr int kPositionSlot = 8;
constexpr int kStepSlot = 12;
constexpr int kProgressBytes = 16;

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (dc == nullptr)
            return 0;
        RECT client{};
        GetClientRect(window, &client);
        HWND parent = GetParent(window);
        auto brush = reinterpret_cast<HBRUSH>(parent != nullptr
                                                  ? SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                 reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(window))
                                                  : 0);
        if (brush != nullptr) {
            FillRect(dc, &client, brush);
        } else {
            HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            FillRect(dc, &client, face);
            DeleteObject(face);
        }
        WCHAR text[1024] = {};
        GetWindowTextW(window, text, 1024);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const LONG_PTR style = GetWindowLongW(window, GWL_STYLE) & 3;
        const UINT align = style == SS_CENTER ? DT_CENTER : style == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        DrawTextW(dc, text, -1, &client, align | DT_WORDBREAK);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LONG_PTR Get(HWND window, int slot) {
    return GetWindowLongW(window, slot);
}

void SetPosition(HWND window, LONG_PTR position) {
    const LONG_PTR clamped =
        std::clamp(position, Get(window, kMinimumSlot), Get(window, kMaximumSlot));
    if (clamped != Get(window, kPositionSlot)) {
        SetWindowLongW(window, kPositionSlot, clamped);
        InvalidateRect(window, nullptr, FALSE);
    }
}

void PaintProgress(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, back);
    DeleteObject(back);
    const LONG_PTR range = Get(window, kMaximumSlot) - Get(window, kMinimumSlot);
    if (range > 0) {
        RECT done = client;
        done.right =
            client.left +
            static_cast<LONG>((client.right - client.left) *
                              (Get(window, kPositionSlot) - Get(window, kMinimumSlot)) / range);
        HBRUSH bar = CreateSolidBrush(RGB(0, 0, 128));
        FillRect(dc, &done, bar);
        DeleteObject(bar);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetWindowLongW(window, kMaximumSlot, 100);
        SetWindowLongW(window, kStepSlot, 10);
        return 0;
    case PBM_SETRANGE: {
        const LRESULT old = MAKELONG(Get(window, kMinimumSlot), Get(window, kMaximumSlot));
        SetWindowLongW(window, kMinimumSlot, LOWORD(lParam));
        SetWindowLongW(window, kMaximumSlot, HIWORD(lParam));
        SetPosition(window, Get(window, kPositionSlot));
        return old;
    }
    case PBM_GETRANGE:
        return wParam != 0 ? Get(window, kMinimumSlot) : Get(window, kMaximumSlot);
    case PBM_SETPOS: {
        const LONG_PTR old = Get(window, kPositionSlot);
        SetPosition(window, static_cast<int>(wParam));
        return old;
    }
    case PBM_DELTAPOS: {
        const LONG_PTR old = Get(window, kPositionSlot);
        SetPosition(window, old + static_cast<int>(wParam));
        return old;
    }
    case PBM_SETSTEP: {
        const LONG_PTR old = Get(window, kStepSlot);
        SetWindowLongW(window, kStepSlot, static_cast<int>(wParam));
        return old;
    }
    case PBM_STEPIT: {
        const LONG_PTR old = Get(window, kPositionSlot);
        LONG_PTR next = old + Get(window, kStepSlot);
        if (next > Get(window, kMaximumSlot))
            next = Get(window, kMinimumSlot) + (next - Get(window, kMaximumSlot));
        SetPosition(window, next);
        return old;
    }
    case PBM_GETPOS:
        return Get(window, kPositionSlot);
    case WM_PAINT:
        PaintProgress(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

HWND GetDlgItem(HWND dialog, int id) {
    std::vector<HWND> children;
    {
        auto& state = platform::user::UserState::Instance();
        std::lock_guard<std::mutex> guard(state.Mutex());
        children = state.ChildrenOf(dialog);
    }
    for (HWND child : children) {
        if (GetWindowLongW(child, GWL_ID) == id)
            return child;
    }
    return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && SetWindowTextW(item, text);
}

void platform::RegisterCommonControls() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW staticClass{};
        staticClass.lpfnWndProc = &StaticProc;
        staticClass.lpszClassName = WC_STATICW;
        RegisterClassW(&staticClass);
        WNDCLASSW progressClass{};
        progressClass.lpfnWndProc = &ProgressProc;
        progressClass.cbWndExtra = kProgressBytes;
        progressClass.lpszClassName = PROGRESS_CLASSW;
        RegisterClassW(&progressClass);
        platform::RegisterButtonClass();
    });
}
