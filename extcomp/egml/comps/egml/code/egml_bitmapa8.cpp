#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"

#include "extcomp/egml/comps/egml/code/detail/egml_glyph.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cstring>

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

std::uint8_t eGML_SampleA8(const eGML_Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t fu,
                           std::uint32_t fv) {
    // Reads stay inside the bitmap: the position is clamped to it, and the right and lower
    // neighbours of the last column and row are the pixel itself.
    x = std::clamp<std::int32_t>(x, 0, static_cast<std::int32_t>(b.width) - 1);
    y = std::clamp<std::int32_t>(y, 0, static_cast<std::int32_t>(b.height) - 1);
    const std::int32_t x1 = x + 1 < static_cast<std::int32_t>(b.width) ? x + 1 : x;
    const std::int32_t y1 = y + 1 < static_cast<std::int32_t>(b.height) ? y + 1 : y;
    auto at = [&b](std::int32_t px, std::int32_t py) {
        return static_cast<std::int32_t>(b.pixels[std::size_t(py) * b.pitch + px]);
    };
    const std::int32_t a = at(x, y), bb = at(x1, y), c = at(x, y1), d = at(x1, y1);
    const std::int32_t u = static_cast<std::int32_t>(fu), v = static_cast<std::int32_t>(fv);
    const std::int32_t top = a + (((bb - a) * u) >> 8);
    const std::int32_t bottom = c + (((d - c) * u) >> 8);
    return static_cast<std::uint8_t>((top + (((bottom - top) * v) >> 8)) & 255);
}

void eGML_BitmapA8::Stretchblit(eGML_Bitmap* source, std::int32_t sw, std::int32_t sh,
                                std::int32_t sx, std::int32_t sy, std::int32_t dw, std::int32_t dh,
                                std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr)
        return;
    if (source->format != eGML_FormatRGB32 && source->format != eGML_FormatA8) {
        EGML_ERROR("blit not supported");
        return;
    }
    eGML_StretchMapping m;
    if (!eGML_SetupStretch(source, nullptr, this, sw, sh, sx, sy, dw, dh, dx, dy, flags, &m))
        return;
    const bool bilinear = (flags & eGML_BlitBilinear) != 0;
    const bool rgb = source->format == eGML_FormatRGB32;
    std::int64_t v = m.vStart;
    for (std::int32_t row = 0; row < m.countY; ++row, v += m.dv) {
        std::uint8_t* d = pixels + std::size_t((m.yStart >> 16) + row) * pitch + (m.xStart >> 16);
        const std::int32_t syPixel = static_cast<std::int32_t>(v >> 16);
        const std::uint32_t fv = static_cast<std::uint32_t>((v >> 8) & 0xFF);
        std::int64_t u = m.uStart;
        for (std::int32_t col = 0; col < m.countX; ++col, u += m.du) {
            const std::int32_t sxPixel = static_cast<std::int32_t>(u >> 16);
            const std::uint32_t fu = static_cast<std::uint32_t>((u >> 8) & 0xFF);
            int value;
            if (rgb) {
                std::uint32_t p;
                if (bilinear) {
                    p = eGML_SampleRGB32(*source, sxPixel, syPixel, fu, fv);
                } else {
                    std::memcpy(&p,
                                source->pixels + std::size_t(syPixel) * source->pitch +
                                    std::size_t(sxPixel) * 4,
                                4);
                }
                value = static_cast<int>(((p >> 16 & 255) + 2 * (p >> 8 & 255) + (p & 255)) >> 2);
            } else {
                value = bilinear ? eGML_SampleA8(*source, sxPixel, syPixel, fu, fv)
                                 : source->pixels[std::size_t(syPixel) * source->pitch + sxPixel];
            }
            if (alpha >= 255)
                d[col] = static_cast<std::uint8_t>(value);
            else
                d[col] = static_cast<std::uint8_t>(d[col] + (((value - d[col]) * alpha) >> 8));
        }
    }
}
