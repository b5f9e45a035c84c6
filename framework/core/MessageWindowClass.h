#pragma once
// One kind of message window: its own class-name buffer, window-word index, base window
// procedure and window procedure. Kind is a tag type naming the kind; each kind registers
// one window class per process.

#include "framework/core/MessageWindow.h"
#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstdint>
#include <cwchar>
#include <type_traits>

template <class Kind> class MessageWindowClass {
public:
    // Fills in the caller's class record (class style CS_DBLCLKS, the white stock brush
    // when it has none, the kind's window procedure, four more extra bytes for the
    // MessageWindow pointer, the generated class name) and registers it. Answers 0 when
    // the kind's class exists already (and changes nothing), else RegisterClassW's atom.
    static ATOM Register(WNDCLASSW& wndClass, HINSTANCE instance);

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The class name of the last registration; empty before the first.
    static LPCWSTR ClassName() { return className; }

private:
    // "Pwc" and five pointer-sized unsigned decimal numbers, with the terminating 0.
    static constexpr size_t kClassNameChars = 3 + 5 * 20 + 1;

    static inline WCHAR className[kClassNameChars] = {};
    static inline int wordIndex = 0;
    static inline WNDPROC baseProc = nullptr;
};

template <class Kind>
ATOM MessageWindowClass<Kind>::Register(WNDCLASSW& wndClass, HINSTANCE instance) {
    WNDCLASSW existing{};
    if (GetClassInfoW(instance, className, &existing))
        return 0;
    baseProc = wndClass.lpfnWndProc != nullptr ? wndClass.lpfnWndProc : DefWindowProcW;
    wordIndex = wndClass.cbWndExtra;
    wndClass.style |= CS_DBLCLKS;
    if (wndClass.hbrBackground == nullptr)
        wndClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wndClass.hInstance = instance;
    wndClass.lpfnWndProc = WindowProc;
    // Four bytes as on the device; each index of the window layer holds a whole pointer.
    wndClass.cbWndExtra += 4;
    auto number = [](auto value) {
        if constexpr (std::is_pointer_v<decltype(value)>)
            return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value));
        else
            return static_cast<unsigned long long>(value);
    };
    std::swprintf(className, kClassNameChars, L"Pwc%llu%llu%llu%llu%llu", number(wndClass.style),
                  number(wndClass.hCursor), number(wndClass.hbrBackground), number(wndClass.hIcon),
                  number(wndClass.lpszMenuName));
    wndClass.lpszClassName = className;
    return RegisterClassW(&wndClass);
}

template <class Kind>
LRESULT CALLBACK MessageWindowClass<Kind>::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
    // A WM_CREATE without its creation record (sent by hand) stores nothing.
    if (message == WM_CREATE && lParam != 0) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongW(hwnd, wordIndex, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        if (auto* object = static_cast<MessageWindow*>(create->lpCreateParams))
            object->hwnd = hwnd;
    }
    auto* object = reinterpret_cast<MessageWindow*>(GetWindowLongW(hwnd, wordIndex));
    LRESULT result = 0;
    if (object != nullptr && object->enabled != 0 && object->handlers != nullptr) {
        BYTE handled = 0;
        MessageParameters parameters{wParam, lParam, &result, &handled};
        object->handlers->dispatch(message, &parameters);
        if (handled != 0)
            return result;
    }
    return CallWindowProcW(baseProc, hwnd, message, wParam, lParam);
}
