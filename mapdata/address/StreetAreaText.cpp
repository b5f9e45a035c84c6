#include "mapdata/address/StreetAreaText.h"

namespace {

bool IsAreaSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

} // namespace

std::wstring StreetAreaText(const std::wstring& fullName, const std::wstring& streetName) {
    const std::size_t tilde = fullName.find(L"~" + streetName);
    if (tilde == std::wstring::npos || tilde == 0 || IsAreaSeparator(fullName[tilde - 1])) {
        return streetName;
    }
    // The last separator before the "~"; the search stops at the second character, so a
    // separator in the first place does not count.
    std::size_t start = 0;
    for (std::size_t i = tilde - 1; i >= 1; --i) {
        if (IsAreaSeparator(fullName[i])) {
            start = i + 1;
            break;
        }
    }
    return fullName.substr(start, tilde - start);
}
