#pragma once
// The fonts of turned and registered labels, kept by escapement and font id. A font is made
// from the font set's LOGFONTW for the id, turned by the escapement and scaled from 96 dots
// per inch to the screen's.

#include "maprender/GdiObjectCache.h"
#include "maprender/LabelFontSet.h"

#include <cstdint>

struct LabelFontKey {
    std::int32_t escapement = 0; // tenths of a degree
    std::uint32_t fontId = 0;
    const LabelFontSet* fonts = nullptr; // not part of the order
};

struct LabelFontTraits {
    using Key = LabelFontKey;
    struct Less {
        bool operator()(const LabelFontKey& a, const LabelFontKey& b) const {
            if (a.escapement != b.escapement)
                return a.escapement < b.escapement;
            return a.fontId < b.fontId;
        }
    };
    static HGDIOBJ Create(const LabelFontKey& key);
};

class LabelFontCache : public GdiObjectCache<LabelFontTraits> {
public:
    static constexpr std::uint32_t Capacity = 90;

    LabelFontCache() : GdiObjectCache(Capacity) {}

    // The font for the id of the set, with the escapement (a negative one is taken
    // 3600 higher); null when the set has no font of that id.
    static HFONT CreateLabelFont(const LabelFontSet& fonts, std::uint32_t fontId,
                                 std::int32_t escapement);
};
