#pragma once
// A font: its logical record and the FreeType face it draws with, sized in pixels.

#include "platform/WinTypes.h"
#include "platform/gdi/LogFont.h"
#include "platform/gdi/detail/GdiObject.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int Height() const { return ascent + descent; }
};

class GdiFont : public GdiObject {
public:
    ~GdiFont() override;

    // Null when no face can be loaded.
    static std::shared_ptr<GdiFont> Create(const LOGFONTW& logFont);
    // The font of DCs that have none selected: the Swiss face at 12 pixels.
    static std::shared_ptr<GdiFont> Default();

    const LOGFONTW logFont;
    FontMetrics Metrics() const { return metrics_; }
    // Horizontal advance of one character in pixels.
    int Advance(WCHAR character) const;
    // Calls plot(x, y) for every set pixel of the character's glyph drawn with its
    // baseline's left end at (x, baseline).
    template <class Plot> void DrawGlyph(WCHAR character, int x, int baseline, Plot plot) const;

private:
    struct Glyph {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        int pitch = 0;
        const unsigned char* bits = nullptr;
    };
    // A rendered glyph kept for the next time the character is drawn; bits empty and
    // loaded false when the face cannot render it.
    struct KeptGlyph {
        bool loaded = false;
        Glyph glyph;
        std::vector<unsigned char> bits;
    };
    explicit GdiFont(const LOGFONTW& logFont) : logFont(logFont) {}
    // Loads the glyph under the face's lock; the glyph's bits stay valid until unlock.
    bool LoadGlyph(WCHAR character, Glyph& glyph) const;

    void* face_ = nullptr; // FT_Face
    FontMetrics metrics_;
    mutable std::mutex lock_;
    // Rendering and hinting a glyph costs far more than drawing it: each character is
    // loaded from the face once (under the lock).
    mutable std::unordered_map<WCHAR, int> advances_;
    mutable std::unordered_map<WCHAR, KeptGlyph> glyphs_;
};

template <class Plot>
void GdiFont::DrawGlyph(WCHAR character, int x, int baseline, Plot plot) const {
    std::lock_guard<std::mutex> guard(lock_);
    Glyph glyph;
    if (!LoadGlyph(character, glyph))
        return;
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* line = glyph.bits + row * glyph.pitch;
        for (int column = 0; column < glyph.width; ++column)
            if (line[column / 8] & (0x80 >> (column % 8)))
                plot(x + glyph.left + column, baseline - glyph.top + row);
    }
}

} // namespace platform::gdi
