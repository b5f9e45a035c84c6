#include "mapdata/database/NameConversion.h"

#include "platform/crt/WideText.h"

#include <cwchar>
#include <new>

namespace {

bool StartsWord(wchar_t previous) {
    return std::wcschr(L" .-(;,/\\", previous) != nullptr && previous != 0;
}

} // namespace

void TitleCaseName(wchar_t* text, const wchar_t* end) {
    if (text == nullptr) {
        return;
    }
    std::size_t length = 0;
    for (wchar_t* p = text; *p != 0 && (end == nullptr || p < end); ++p, ++length) {
        if (p == text || StartsWord(p[-1])) {
            CharUpperBuffW(p, 1);
        } else {
            CharLowerBuffW(p, 1);
        }
    }
    if (length > 3 && text[0] == L'A' && text[2] == L' ' &&
        (text[1] == L'd' || text[1] == L'k' || text[1] == L's')) {
        CharUpperBuffW(text + 1, 1);
    }
}

std::unique_ptr<wchar_t[]> ConvertNameToWide(const char* begin, const char* end) {
    if (begin == nullptr) {
        return nullptr;
    }
    std::size_t length = 0;
    while ((end == nullptr || begin + length < end) && begin[length] != 0) {
        ++length;
    }
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[length + 1]);
    if (!wide) {
        return nullptr;
    }
    for (std::size_t i = 0; i < length; ++i) {
        wide[i] = AnsiCharToWide(begin[i]);
    }
    wide[length] = 0;
    TitleCaseName(wide.get(), nullptr);
    return wide;
}
