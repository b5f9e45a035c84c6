// Windows-1252: bytes 0x80-0x9F carry typographic characters; the five bytes the code
// page leaves undefined map to the control characters of the same value, as the
// device's converter does, so that every byte survives a round trip.

#include "platform/crt/WideText.h"

namespace {

constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

wchar_t AnsiCharToWide(char c) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0)
        return static_cast<wchar_t>(kHigh[byte - 0x80]);
    return static_cast<wchar_t>(byte);
}

char WideCharToAnsi(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (static_cast<wchar_t>(kHigh[i]) == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

size_t AnsiToWide(wchar_t* destination, const char* source, size_t n) {
    size_t count = 0;
    if (destination == nullptr) {
        while (source[count] != 0)
            ++count;
        return count;
    }
    while (count < n && source[count] != 0) {
        destination[count] = AnsiCharToWide(source[count]);
        ++count;
    }
    if (count < n)
        destination[count] = 0;
    return count;
}

size_t WideToAnsi(char* destination, const wchar_t* source, size_t n) {
    size_t count = 0;
    if (destination == nullptr) {
        while (source[count] != 0)
            ++count;
        return count;
    }
    while (count < n && source[count] != 0) {
        destination[count] = WideCharToAnsi(source[count]);
        ++count;
    }
    if (count < n)
        destination[count] = 0;
    return count;
}
