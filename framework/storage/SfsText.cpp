#include "framework/storage/SfsText.h"

#include "platform/crt/CaseFolding.h"

std::wstring SfsUpper(const wchar_t* text) {
    std::wstring upper = text != nullptr ? text : L"";
    for (auto& c : upper) {
        c = platform::ToUpperChar(c);
    }
    return upper;
}

bool SfsNarrow(const std::wstring& text, std::string& narrow) {
    narrow.clear();
    for (wchar_t c : text) {
        if (c > 0xFF) {
            return false;
        }
        narrow.push_back(static_cast<char>(c));
    }
    return true;
}

std::wstring SfsWiden(const char* narrow) {
    std::wstring wide;
    for (; narrow != nullptr && *narrow != '\0'; ++narrow) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*narrow)));
    }
    return wide;
}

void SfsShowErrorBox(const wchar_t* text) {
    (void)text;
}
