#include "framework/storage/SfsText.h"

#include "platform/crt/WideText.h"
#include "platform/user/MessageBox.h"

#include <cstring>
#include <vector>

std::wstring SfsUpper(const wchar_t* text) {
    std::wstring upper = text != nullptr ? text : L"";
    if (!upper.empty()) {
        CharUpperW(upper.data());
    }
    return upper;
}

bool SfsNarrow(const std::wstring& text, std::string& narrow) {
    narrow.assign(WideToAnsi(nullptr, text.c_str(), 0), '\0');
    WideToAnsi(narrow.data(), text.c_str(), narrow.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character without a byte of the code page comes back as another one.
        if (AnsiCharToWide(narrow[i]) != text[i]) {
            return false;
        }
    }
    return true;
}

std::wstring SfsWiden(const char* narrow) {
    if (narrow == nullptr) {
        return std::wstring();
    }
    std::wstring wide(AnsiToWide(nullptr, narrow, 0), L'\0');
    AnsiToWide(wide.data(), narrow, wide.size());
    return wide;
}

void SfsShowErrorBox(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"ERROR", MB_TOPMOST | MB_ICONHAND);
}
