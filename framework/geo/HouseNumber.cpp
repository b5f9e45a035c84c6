#include "framework/geo/HouseNumber.h"

#include <climits>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace {

// The device classifies and upper-cases letters by Unicode whatever the locale; the "C"
// locale here knows only ASCII letters, so the built-in Unicode locale is used when present.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool IsLetter(wchar_t c) {
    // The device's characters are 16 bits wide: anything beyond is a surrogate pair there,
    // whose first half is not a letter.
    if (c < 0 || c > 0xFFFF) {
        return false;
    }
    locale_t locale = UnicodeLocale();
    return locale ? iswalpha_l(static_cast<wint_t>(c), locale) != 0
                  : std::iswalpha(static_cast<wint_t>(c)) != 0;
}

std::uint16_t UpperLetter(wchar_t c) {
    locale_t locale = UnicodeLocale();
    wint_t upper =
        locale ? towupper_l(static_cast<wint_t>(c), locale) : std::towupper(static_cast<wint_t>(c));
    // A letter whose upper case lies beyond 16 bits keeps its own code, as on the device.
    return static_cast<std::uint16_t>(upper <= 0xFFFF ? upper : static_cast<wint_t>(c));
}

} // namespace

const wchar_t* ParseHouseNumber(HouseNumber& out, const wchar_t* text) {
    wchar_t* end = nullptr;
    long value = std::wcstol(text, &end, 10);
    // The device's long has 32 bits: numbers beyond its range saturate there.
    if (value > INT32_MAX) {
        value = INT32_MAX;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
    }
    out.value = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    if (out.value != 0 && IsLetter(*end)) {
        out.letter = UpperLetter(*end);
    }
    return end;
}

bool HouseNumberEqual(const HouseNumber& a, const HouseNumber& b) {
    return a.value == b.value && a.letter == b.letter;
}

bool HouseNumberLess(const HouseNumber& a, const HouseNumber& b) {
    if (a.value != b.value) {
        return a.value < b.value;
    }
    return a.letter < b.letter;
}

bool HouseNumberGreater(const HouseNumber& a, const HouseNumber& b) {
    return HouseNumberLess(b, a);
}

bool HouseNumberLessOrEqual(const HouseNumber& a, const HouseNumber& b) {
    return !HouseNumberLess(b, a);
}

bool HouseNumberGreaterOrEqual(const HouseNumber& a, const HouseNumber& b) {
    return !HouseNumberLess(a, b);
}

std::int32_t HouseNumberDistance(const HouseNumber& a, const HouseNumber& b) {
    if (a.value == b.value) {
        if (a.letter != 0 && b.letter != 0) {
            return static_cast<std::int32_t>(a.letter) - static_cast<std::int32_t>(b.letter);
        }
        if (a.letter != 0 || b.letter != 0) {
            return 1;
        }
    }
    // 32-bit arithmetic that wraps as on the device.
    std::uint32_t steps = a.value - b.value;
    if (a.letter != 0) {
        steps += static_cast<std::uint32_t>(a.letter) - 64u;
    }
    return static_cast<std::int32_t>(steps);
}
