// WideFormat: printf-style formatting with the device's meaning of %s and %c.
// Each conversion is taken apart here; numbers are formatted one at a time by the C
// library in the "C" locale, text and characters are placed here.

#include "platform/crt/CLocale.h"
#include "platform/crt/WideText.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

enum class Size { Char, Short, Int, LongLong, Wide, Narrow };

struct Conversion {
    std::wstring flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Int;
    bool sizeGiven = false;
    wchar_t conversion = 0;
};

// Reads the length modifier at p; answers the characters it takes.
size_t ParseLength(const wchar_t* p, Conversion& conv) {
    auto set = [&](Size size, size_t length) {
        conv.size = size;
        conv.sizeGiven = true;
        return length;
    };
    if (p[0] == L'h' && p[1] == L'h')
        return set(Size::Char, 2);
    if (p[0] == L'h')
        return set(Size::Short, 1);
    if (p[0] == L'l' && p[1] == L'l')
        return set(Size::LongLong, 2);
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4')
        return set(Size::LongLong, 3);
    if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2')
        return set(Size::Int, 3);
    switch (p[0]) {
    case L'l': // the device's long is 32 bits; with s and c it means wide
        return set(Size::Wide, 1);
    case L'w':
        return set(Size::Wide, 1);
    case L'L': // long double is a double on the device
        return set(Size::Int, 1);
    case L'q':
    case L'j':
    case L'z':
    case L't':
    case L'I':
        return set(Size::LongLong, 1);
    default:
        return 0;
    }
}

void Pad(std::wstring& out, const std::wstring& text, const Conversion& conv) {
    bool left = conv.flags.find(L'-') != std::wstring::npos;
    size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
    size_t fill = width > text.size() ? width - text.size() : 0;
    if (!left)
        out.append(fill, L' ');
    out += text;
    if (left)
        out.append(fill, L' ');
}

std::wstring NarrowToWide(const char* text) {
    std::wstring wide;
    for (; *text != 0; ++text)
        wide += AnsiCharToWide(*text);
    return wide;
}

// Formats one number with the C library.
template <typename T>
void FormatNumber(std::wstring& out, const Conversion& conv, const wchar_t* length, T value) {
    std::wstring format = L"%" + conv.flags;
    if (conv.width >= 0)
        format += std::to_wstring(conv.width);
    if (conv.precision >= 0)
        format += L"." + std::to_wstring(conv.precision);
    format += length;
    format += conv.conversion;
    std::vector<wchar_t> buffer(128);
    for (;;) {
        int written = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
        if (written >= 0) {
            out.append(buffer.data(), static_cast<size_t>(written));
            return;
        }
        if (buffer.size() > (1u << 20))
            return;
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace

int WideFormat(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int result = WideFormatV(buffer, count, format, arguments);
    va_end(arguments);
    return result;
}

int WideFormatV(wchar_t* buffer, size_t count, const wchar_t* format, va_list arguments) {
    va_list args;
    va_copy(args, arguments);
    platform::CLocale locale;
    std::wstring out;
    for (const wchar_t* p = format; *p != 0;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        const wchar_t* start = p++;
        if (*p == L'%') {
            out += L'%';
            ++p;
            continue;
        }
        Conversion conv;
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'#' || *p == L'0')
            conv.flags += *p++;
        if (*p == L'*') {
            conv.width = va_arg(args, int);
            if (conv.width < 0) {
                conv.flags += L'-';
                conv.width = -conv.width;
            }
            ++p;
        } else {
            for (conv.width = -1; *p >= L'0' && *p <= L'9'; ++p)
                conv.width = (conv.width < 0 ? 0 : conv.width * 10) + (*p - L'0');
        }
        if (*p == L'.') {
            ++p;
            conv.precision = 0;
            if (*p == L'*') {
                conv.precision = va_arg(args, int);
                ++p;
            } else {
                for (; *p >= L'0' && *p <= L'9'; ++p)
                    conv.precision = conv.precision * 10 + (*p - L'0');
            }
        }
        p += ParseLength(p, conv);
        conv.conversion = *p;
        if (*p != 0)
            ++p;
        bool longLong = conv.size == Size::LongLong;
        switch (conv.conversion) {
        case L'd':
        case L'i':
            if (longLong)
                FormatNumber(out, conv, L"ll", va_arg(args, long long));
            else if (conv.size == Size::Char)
                FormatNumber(out, conv, L"hh", va_arg(args, int));
            else if (conv.size == Size::Short)
                FormatNumber(out, conv, L"h", va_arg(args, int));
            else
                FormatNumber(out, conv, L"", va_arg(args, int));
            break;
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            if (longLong)
                FormatNumber(out, conv, L"ll", va_arg(args, unsigned long long));
            else if (conv.size == Size::Char)
                FormatNumber(out, conv, L"hh", va_arg(args, unsigned int));
            else if (conv.size == Size::Short)
                FormatNumber(out, conv, L"h", va_arg(args, unsigned int));
            else
                FormatNumber(out, conv, L"", va_arg(args, unsigned int));
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            FormatNumber(out, conv, L"", va_arg(args, double));
            break;
        case L'c':
        case L'C': {
            int value = va_arg(args, int);
            bool narrow =
                conv.size == Size::Short || (conv.conversion == L'C' && conv.size != Size::Wide);
            wchar_t c =
                narrow ? AnsiCharToWide(static_cast<char>(value)) : static_cast<wchar_t>(value);
            Pad(out, std::wstring(1, c), conv);
            break;
        }
        case L's':
        case L'S': {
            bool narrow =
                conv.size == Size::Short || (conv.conversion == L'S' && conv.size != Size::Wide);
            std::wstring text;
            if (narrow) {
                const char* value = va_arg(args, const char*);
                text = value != nullptr ? NarrowToWide(value) : L"(null)";
            } else {
                const wchar_t* value = va_arg(args, const wchar_t*);
                text = value != nullptr ? value : L"(null)";
            }
            if (conv.precision >= 0 && text.size() > static_cast<size_t>(conv.precision))
                text.resize(static_cast<size_t>(conv.precision));
            Pad(out, text, conv);
            break;
        }
        case L'p': {
            // As on the device: the address in upper-case hexadecimal, all digits.
            wchar_t digits[32];
            std::swprintf(
                digits, 32, L"%016llX",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(va_arg(args, void*))));
            Pad(out, digits, conv);
            break;
        }
        case L'n':
            (void)va_arg(args, void*);
            break;
        default:
            // Not a conversion: kept as written.
            out.append(start, p);
            break;
        }
    }
    va_end(args);

    if (buffer == nullptr || count == 0)
        return -1;
    if (out.size() >= count) {
        std::wmemcpy(buffer, out.data(), count - 1);
        buffer[count - 1] = 0;
        return -1;
    }
    std::wmemcpy(buffer, out.data(), out.size());
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}
