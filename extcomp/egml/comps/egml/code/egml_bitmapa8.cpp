#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"

#include "extcomp/egml/comps/egml/code/detail/egml_glyph.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>

namespace {
constexpr char reportSource[] = "egml_bitmapa8";
}

eGML_BitmapA8::eGML_BitmapA8(eGML_Screen* newOwner, std::uint32_t w, std::uint32_t h, bool ext,
                             void* buffer)
    : eGML_Bitmap(newOwner, w, h, ext) {
    format = eGML_FormatA8;
    pitch = w;
    if (buffer != nullptr)
        pixels = static_cast<std::uint8_t*>(buffer);
    else if (newOwner != nullptr && newOwner->instance != nullptr)
        pixels = static_cast<std::uint8_t*>(
            newOwner->instance->AllocateBuffer(eGML_FormatA8, ext, w, h));
}

eGML_BitmapA8::~eGML_BitmapA8() {
    if (owner != nullptr && owner->instance != nullptr)
        owner->instance->FreeBuffer(pixels, external != 0);
}

void* eGML_BitmapA8::Lock() {
    EGML_ASSERT(locked == 0, "bitmap already locked");
    locked = 1;
    return pixels;
}

void eGML_BitmapA8::Unlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    locked = 0;
}

void eGML_BitmapA8::Clear(std::uint32_t colour) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (pixels == nullptr)
        return;
    for (std::uint32_t y = 0; y < height; ++y)
        std::fill_n(pixels + std::size_t{y} * pitch, width, static_cast<std::uint8_t>(colour));
}

void eGML_BitmapA8::FillRect(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                             std::uint32_t colour, std::uint32_t flags) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if ((flags & eGML_BlitClipped) == 0 && !ClipRect(this, &w, &h, &x, &y))
        return;
    if (pixels == nullptr || w <= 0 || h <= 0)
        return;
    for (std::int32_t row = 0; row < h; ++row) {
        std::fill_n(pixels + std::size_t(y + row) * pitch + x, w,
                    static_cast<std::uint8_t>(colour));
    }
}

std::uint32_t eGML_BitmapA8::MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} + 2u * green + blue) >> 2;
}

std::int32_t eGML_BitmapA8::DrawGlyph(int character, std::int32_t x, std::int32_t y,
                                      std::uint32_t colour) {
    return eGML_DrawGlyphInto<std::uint8_t>(*this, character, x, y, colour);
}

void eGML_BitmapA8::Blit(eGML_Bitmap* source, std::int32_t w, std::int32_t h, std::int32_t sx,
                         std::int32_t sy, std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                         std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || pixels == nullptr || source->pixels == nullptr)
        return;
    if ((flags & eGML_BlitClipped) == 0 && !ClipBlit(this, source, &w, &h, &sx, &sy, &dx, &dy))
        return;
    const std::uint32_t bytesPerPixel = source->format == eGML_FormatRGB32 ? 4
                                        : source->format == eGML_FormatA8  ? 1
                                                                           : 0;
    if (bytesPerPixel == 0) {
        EGML_ERROR("blit not supported");
        return;
    }
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint8_t* d = pixels + std::size_t(dy + row) * pitch + dx;
        const std::uint8_t* s = source->pixels + std::size_t(sy + row) * source->pitch +
                                std::size_t(sx) * bytesPerPixel;
        if (alpha == 255 && bytesPerPixel == 1) {
            std::copy_n(s, w, d);
            continue;
        }
        for (std::int32_t i = 0; i < w; ++i) {
            // An RGB32 pixel's value is its low byte (blue), read from its little-endian word.
            int value = s[std::size_t(i) * bytesPerPixel];
            if (alpha == 255)
                d[i] = static_cast<std::uint8_t>(value);
            else
                d[i] = static_cast<std::uint8_t>(d[i] + (((value - d[i]) * alpha) >> 8));
        }
    }
}
