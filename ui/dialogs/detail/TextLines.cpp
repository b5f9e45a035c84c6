#include "ui/dialogs/detail/TextLines.h"

std::wstring FirstThreeLines(const std::wstring& text) {
    std::size_t at = std::wstring::npos;
    for (int breaks = 0; breaks < 3; ++breaks) {
        at = text.find(L'\n', at == std::wstring::npos ? 0 : at + 1);
        if (at == std::wstring::npos)
            return text;
    }
    // A bare line feed keeps the line's last character.
    return text.substr(0, at > 0 && text[at - 1] == L'\r' ? at - 1 : at);
}
