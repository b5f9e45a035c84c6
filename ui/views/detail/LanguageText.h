#pragma once
// A text of the language resource library, read into a buffer of room characters (the
// views' captions take at most 255); empty without a library or for a text it lacks.

#include "platform/resources/Resources.h"

#include <algorithm>
#include <string>

namespace views_detail {

inline std::wstring LanguageText(HINSTANCE module, UINT id, int room = 255) {
    if (module == nullptr)
        return {};
    std::wstring text(static_cast<std::size_t>(room) + 1, L'\0');
    const int length = LoadStringW(module, id, text.data(), room + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

} // namespace views_detail
