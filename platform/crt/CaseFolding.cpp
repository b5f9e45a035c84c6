#include "platform/crt/CaseFolding.h"

namespace platform {

namespace {

struct Pair {
    wchar_t upper;
    wchar_t lower;
};

// Letters of Windows-1252 outside Latin-1.
constexpr Pair kExtraPairs[] = {
    {0x0160, 0x0161}, // S with caron
    {0x0152, 0x0153}, // ligature OE
    {0x017D, 0x017E}, // Z with caron
    {0x0178, 0x00FF}, // Y with diaeresis
};

} // namespace

wchar_t ToUpperChar(wchar_t c) {
    if (c >= L'a' && c <= L'z')
        return c - 0x20;
    // Latin-1 lower-case letters; 0xF7 is the division sign, 0xDF (sharp s) has no
    // single upper-case form.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    for (const Pair& pair : kExtraPairs) {
        if (c == pair.lower)
            return pair.upper;
    }
    return c;
}

wchar_t ToLowerChar(wchar_t c) {
    if (c >= L'A' && c <= L'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    for (const Pair& pair : kExtraPairs) {
        if (c == pair.upper)
            return pair.lower;
    }
    return c;
}

} // namespace platform
