// _wtol, _wtoi, _wtof in the "C" locale.

#include "platform/crt/CLocale.h"
#include "platform/crt/WideText.h"

#include <climits>
#include <cwchar>

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

LONGLONG ParseClamped(const wchar_t* text) {
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+')
        ++text;
    LONGLONG value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        if (value > static_cast<LONGLONG>(INT_MAX) + 1)
            break;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return value;
}

} // namespace

long _wtol(const wchar_t* text) {
    return static_cast<long>(ParseClamped(text));
}

int _wtoi(const wchar_t* text) {
    return static_cast<int>(ParseClamped(text));
}

double _wtof(const wchar_t* text) {
    if (text == nullptr)
        return 0.0;
    platform::CLocale locale;
    return std::wcstod(text, nullptr);
}
