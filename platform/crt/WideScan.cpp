// WideScan: scanf-style reading with the device's meaning of %s, %c and "l". The
// format is rewritten into the C library's terms and read in the "C" locale; the
// arguments pass through unchanged, as every one is a pointer.

#include "platform/crt/CLocale.h"
#include "platform/crt/WideText.h"

#include <cwchar>
#include <string>

namespace {

bool IsIntegerConversion(wchar_t c) {
    return c == L'd' || c == L'i' || c == L'u' || c == L'o' || c == L'x' || c == L'X' || c == L'n';
}

bool IsFloatConversion(wchar_t c) {
    return c == L'f' || c == L'F' || c == L'e' || c == L'E' || c == L'g' || c == L'G' ||
           c == L'a' || c == L'A';
}

std::wstring Translate(const wchar_t* format) {
    std::wstring out;
    for (const wchar_t* p = format; *p != 0;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        if (*p == L'*')
            out += *p++;
        while (*p >= L'0' && *p <= L'9')
            out += *p++;
        // The device's length modifiers.
        std::wstring length;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            length = L"I64", p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            length = L"I32", p += 3;
        } else if (p[0] == L'h' && p[1] == L'h') {
            length = L"hh", p += 2;
        } else if (p[0] == L'l' && p[1] == L'l') {
            length = L"ll", p += 2;
        } else if (*p == L'h' || *p == L'l' || *p == L'L' || *p == L'w' || *p == L'j' ||
                   *p == L'z' || *p == L't' || *p == L'I') {
            length = std::wstring(1, *p++);
        }
        wchar_t conversion = *p;
        if (conversion == 0)
            break;
        ++p;
        if (IsIntegerConversion(conversion)) {
            if (length == L"I64" || length == L"ll" || length == L"j" || length == L"z" ||
                length == L"t" || length == L"I")
                out += L"ll";
            else if (length == L"h" || length == L"hh")
                out += length;
            // "l" and "I32" are 32 bits: no modifier.
            out += conversion;
        } else if (IsFloatConversion(conversion)) {
            // "l" is a double, "L" too (the device's long double); none is a float.
            if (length == L"l" || length == L"L")
                out += L'l';
            out += conversion;
        } else if (conversion == L's' || conversion == L'c' || conversion == L'[' ||
                   conversion == L'S' || conversion == L'C') {
            bool narrow = length == L"h" || ((conversion == L'S' || conversion == L'C') &&
                                             length != L"l" && length != L"w");
            wchar_t base = conversion == L'S' ? L's' : (conversion == L'C' ? L'c' : conversion);
            if (!narrow)
                out += L'l';
            out += base;
            if (base == L'[') {
                // Copy the set up to its closing bracket ("]" first belongs to the set).
                if (*p == L'^')
                    out += *p++;
                if (*p == L']')
                    out += *p++;
                while (*p != 0 && *p != L']')
                    out += *p++;
                if (*p == L']')
                    out += *p++;
            }
        } else {
            out += length;
            out += conversion;
        }
    }
    return out;
}

} // namespace

int WideScan(const wchar_t* text, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = WideScanV(text, format, arguments);
    va_end(arguments);
    return result;
}

int WideScanV(const wchar_t* text, const wchar_t* format, va_list arguments) {
    if (text == nullptr || format == nullptr)
        return -1;
    std::wstring translated = Translate(format);
    platform::CLocale locale;
    return std::vswscanf(text, translated.c_str(), arguments);
}
