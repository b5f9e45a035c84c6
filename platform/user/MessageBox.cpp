#include "platform/user/MessageBox.h"

#include "platform/crt/Utf8.h"
#include "platform/user/DisplayBackend.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>

namespace {

std::mutex handlerMutex;
std::function<int(LPCWSTR, LPCWSTR, UINT)> handler;

int FirstButton(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

// Line ends inside the text would split the one line the box is written as.
std::string OneLine(LPCWSTR text) {
    std::wstring line = text != nullptr ? text : L"";
    for (wchar_t& c : line) {
        if (c == L'\r' || c == L'\n')
            c = L' ';
    }
    return platform::WideToUtf8(line);
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (owner != nullptr && !IsWindow(owner))
        return 0;
    std::function<int(LPCWSTR, LPCWSTR, UINT)> answer;
    {
        std::lock_guard<std::mutex> lock(handlerMutex);
        answer = handler;
    }
    if (answer)
        return answer(text != nullptr ? text : L"", caption, type);
    if (auto backend = platform::GetDisplayBackend()) {
        if (int button =
                backend->ShowMessageBox(owner, text != nullptr ? text : L"", caption, type))
            return button;
    }
    // The device shows "Error" when a box has no caption.
    std::string line = "[message box] " + OneLine(caption != nullptr ? caption : L"Error") + ": " +
                       OneLine(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return FirstButton(type);
}

void platform::SetMessageBoxHandler(std::function<int(LPCWSTR, LPCWSTR, UINT)> newHandler) {
    std::lock_guard<std::mutex> lock(handlerMutex);
    handler = std::move(newHandler);
}
