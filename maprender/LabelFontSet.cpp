/*
 * Hands out label fonts by id, with two built-in ones and a map from font bytes to id for the
 * rest.
 */
#include "maprender/LabelFontSet.h"

#include <cstring>

namespace {

LOGFONTW LabelFont(LONG weight) {
    LOGFONTW font{};
    font.lfWeight = weight;
    const wchar_t face[] = L"Microsoft Sans Serif";
    std::memcpy(font.lfFaceName, face, sizeof face);
    return font;
}

} // namespace

LabelFontSet::LabelFontSet() : font0(LabelFont(FW_NORMAL)), font1(LabelFont(FW_BOLD)) {}

std::uint32_t LabelFontSet::RegisterFont(const LOGFONTW& font) {
    Bytes key{};
    // Bytes after the face name's terminator count too, so callers should zero a LOGFONTW before
    // filling it.
    std::memcpy(key.data(), &font, sizeof font);
    const auto [entry, added] = registered_.try_emplace(key, nextId_);
    if (added) {
        byId_.emplace(nextId_, font);
        ++nextId_;
    }
    return entry->second;
}

const LOGFONTW* LabelFontSet::FontFor(std::uint32_t id) const {
    if (id == 0)
        return &font0;
    if (id == 1)
        return &font1;
    // Map nodes stay put, so the pointer survives later registrations.
    const auto found = byId_.find(id);
    return found != byId_.end() ? &found->second : nullptr;
}
