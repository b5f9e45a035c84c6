#pragma once
// The built-in proportional font: 100 glyphs, 8 pixels high, kept as a stream of 1-bit
// pixels (583 bytes) and expanded to one byte per pixel (255 or 0) when the instance is
// created.

#include <cstdint>
#include <memory>

class eGML_Font {
public:
    static constexpr int GlyphHeight = 8;
    // Glyph pixels of all glyphs in the width table's order.
    static constexpr int PixelCount = 4664;
    static constexpr int StreamBytes = PixelCount / 8;

    // Expands the stream and builds the per-code lookup. False when memory runs out.
    bool Build();
    void Free();
    bool IsBuilt() const { return pixels_ != nullptr; }

    // By the character's low 8 bits: true with the glyph's pixels (width x 8 bytes, rows
    // packed) when it has one; false with a null pointer and width 0 otherwise, and when
    // the font is not built. height is always 8.
    bool GetGlyph(int character, const std::uint8_t** pixels, int* width, int* height) const;

    // The packed stream, most significant bit first, glyph by glyph, row by row.
    static const std::uint8_t* Stream();

private:
    struct Entry {
        std::uint8_t width;
        std::uint16_t offset;
    };
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::unique_ptr<Entry[]> lookup_;
};

// The library's font (built and freed with the instance).
eGML_Font& eGML_LibraryFont();
