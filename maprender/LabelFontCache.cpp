/*
 * Makes the font for a cache key: the registered LOGFONTW is copied, turned and scaled, then
 * handed to GDI, and a missing set or id gives null.
 */
#include "maprender/LabelFontCache.h"

#include "platform/user/User.h"

HGDIOBJ LabelFontTraits::Create(const LabelFontKey& key) {
    if (key.fonts == nullptr)
        return nullptr;
    return LabelFontCache::CreateLabelFont(*key.fonts, key.fontId, key.escapement);
}

HFONT LabelFontCache::CreateLabelFont(const LabelFontSet& fonts, std::uint32_t fontId,
                                      std::int32_t escapement) {
    const LOGFONTW* registered = fonts.FontFor(fontId);
    if (registered == nullptr)
        return nullptr;
    LOGFONTW font = *registered;
    if (escapement < 0)
        escapement += 3600;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    // Label heights are given for 96 dots per inch.
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    // Multiplying before scaling keeps the fraction until the cast drops it: height -13 at 120
    // dots per inch gives -16.25, so -16.
    font.lfHeight = static_cast<LONG>((font.lfHeight * dpi) * (1.0 / 96));
    return CreateFontIndirectW(&font);
}
