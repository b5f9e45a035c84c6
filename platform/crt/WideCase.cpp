// Case conversion and case-insensitive comparison.

#include "platform/crt/CaseFolding.h"
#include "platform/crt/WideText.h"

namespace {

bool IsSingleCharacter(LPWSTR text) {
    return (reinterpret_cast<UINT_PTR>(text) >> 16) == 0;
}

template <typename Fold> LPWSTR ConvertString(LPWSTR text, Fold fold) {
    if (IsSingleCharacter(text)) {
        auto c = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(text));
        return reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(fold(c)));
    }
    for (wchar_t* p = text; *p != 0; ++p)
        *p = fold(*p);
    return text;
}

template <typename Fold> DWORD ConvertBuffer(LPWSTR text, DWORD length, Fold fold) {
    if (text == nullptr)
        return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = fold(text[i]);
    return length;
}

int Difference(wchar_t a, wchar_t b) {
    wchar_t la = platform::ToLowerChar(a);
    wchar_t lb = platform::ToLowerChar(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

} // namespace

LPWSTR CharUpperW(LPWSTR text) {
    return ConvertString(text, platform::ToUpperChar);
}
LPWSTR CharLowerW(LPWSTR text) {
    return ConvertString(text, platform::ToLowerChar);
}

DWORD CharUpperBuffW(LPWSTR text, DWORD length) {
    return ConvertBuffer(text, length, platform::ToUpperChar);
}

DWORD CharLowerBuffW(LPWSTR text, DWORD length) {
    return ConvertBuffer(text, length, platform::ToLowerChar);
}

wchar_t* _wcsupr(wchar_t* text) {
    if (text != nullptr)
        for (wchar_t* p = text; *p != 0; ++p)
            *p = platform::ToUpperChar(*p);
    return text;
}

wchar_t* _wcslwr(wchar_t* text) {
    if (text != nullptr)
        for (wchar_t* p = text; *p != 0; ++p)
            *p = platform::ToLowerChar(*p);
    return text;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        int difference = Difference(*a, *b);
        if (difference != 0 || *a == 0)
            return difference;
    }
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        int difference = Difference(a[i], b[i]);
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

int _stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int difference = Difference(AnsiCharToWide(*a), AnsiCharToWide(*b));
        if (difference != 0 || *a == 0)
            return difference;
    }
}
