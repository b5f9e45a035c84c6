#pragma once
// The fonts of the label layer: font 0 (the normal label font), font 1 (the bold one) and
// the fonts that styled labels register, each registered LOGFONTW once (compared byte by
// byte) under an id from 2 on; and the label text and halo colours.

#include "platform/gdi/LogFont.h"

#include <array>
#include <cstdint>
#include <map>

class LabelFontSet {
public:
    static constexpr std::uint32_t DefaultTextColour = 0x3C3C3C;
    static constexpr std::uint32_t DefaultHaloColour = 0xDCDCDC;
    static constexpr std::uint32_t FirstRegisteredId = 2;

    LabelFontSet();

    // The id of the font, registered when new.
    std::uint32_t RegisterFont(const LOGFONTW& font);
    // Fonts 0 and 1, or a registered font; null for an unknown id.
    const LOGFONTW* FontFor(std::uint32_t id) const;

    LOGFONTW font0{};
    LOGFONTW font1{};
    std::uint32_t textColour = DefaultTextColour;
    std::uint32_t haloColour = DefaultHaloColour;

private:
    using Bytes = std::array<std::uint8_t, sizeof(LOGFONTW)>;

    std::map<Bytes, std::uint32_t> registered_;
    std::map<std::uint32_t, LOGFONTW> byId_;
    std::uint32_t nextId_ = FirstRegisteredId;
};
