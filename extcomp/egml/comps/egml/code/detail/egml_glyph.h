#pragma once
// Drawing one glyph of the built-in font into a bitmap of any pixel width.

#include "extcomp/egml/comps/egml/code/detail/egml_font.h"
#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

#include <cstddef>
#include <cstring>

// Draws the glyph only when it lies wholly inside the clip rectangle, counted with
// exclusive right and bottom edges (so a glyph touching the last column is not drawn);
// answers the glyph's width either way, 0 without a glyph.
template <class Pixel>
std::int32_t eGML_DrawGlyphInto(eGML_Bitmap& bitmap, int character, std::int32_t x, std::int32_t y,
                                std::uint32_t colour) {
    const std::uint8_t* glyph;
    int width, height;
    if (!eGML_LibraryFont().GetGlyph(character, &glyph, &width, &height))
        return 0;
    const auto& c = bitmap.clip;
    if (x < c.x0 || y < c.y0 || std::int64_t{x} + width > c.x1 || std::int64_t{y} + height > c.y1 ||
        bitmap.pixels == nullptr)
        return width;
    const Pixel value = static_cast<Pixel>(colour);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* line =
            bitmap.pixels + std::size_t(y + row) * bitmap.pitch + std::size_t(x) * sizeof(Pixel);
        for (int col = 0; col < width; ++col)
            if (glyph[row * width + col] != 0)
                std::memcpy(line + std::size_t(col) * sizeof(Pixel), &value, sizeof(Pixel));
    }
    return width;
}
