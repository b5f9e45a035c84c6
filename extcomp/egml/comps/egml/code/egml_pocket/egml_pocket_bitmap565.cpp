#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"

#include "extcomp/egml/comps/egml/code/detail/egml_glyph.h"
#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr char reportSource[] = "egml_pocket_bitmap565";

// The RGB565 value of source pixel i of a row, by the source's format.
template <std::uint32_t Format> std::uint16_t SourcePixel(const std::uint8_t* row, std::int32_t i) {
    if constexpr (Format == eGML_FormatRGB565) {
        std::uint16_t v;
        std::memcpy(&v, row + std::size_t(i) * 2, 2);
        return v;
    } else if constexpr (Format == eGML_FormatRGB32) {
        std::uint32_t v;
        std::memcpy(&v, row + std::size_t(i) * 4, 4);
        return eGML_RGB32To565(v);
    } else {
        return eGML_GreyTo565(row[i]);
    }
}

std::uint32_t BytesPerPixel(std::uint32_t format) {
    return format == eGML_FormatRGB565  ? 2
           : format == eGML_FormatRGB32 ? 4
           : format == eGML_FormatA8    ? 1
                                        : 0;
}

template <std::uint32_t Format>
void BlitRows(const eGML_Bitmap565& dest, const eGML_Bitmap& source, std::int32_t w, std::int32_t h,
              std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy,
              std::uint8_t alpha) {
    const std::uint32_t bpp = BytesPerPixel(Format);
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint16_t* d = dest.Row(dy + row) + dx;
        const std::uint8_t* s =
            source.pixels + std::size_t(sy + row) * source.pitch + std::size_t(sx) * bpp;
        if (alpha == 255) {
            for (std::int32_t i = 0; i < w; ++i)
                d[i] = SourcePixel<Format>(s, i);
        } else {
            for (std::int32_t i = 0; i < w; ++i)
                d[i] = eGML_Blend565(d[i], SourcePixel<Format>(s, i), alpha);
        }
    }
}

template <std::uint32_t Format>
void BlitMaskedRows(const eGML_Bitmap565& dest, const eGML_Bitmap& source, const eGML_Bitmap& mask,
                    std::int32_t w, std::int32_t h, std::int32_t sx, std::int32_t sy,
                    std::int32_t dx, std::int32_t dy, std::uint8_t alpha) {
    const std::uint32_t bpp = BytesPerPixel(Format);
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint16_t* d = dest.Row(dy + row) + dx;
        const std::uint8_t* s =
            source.pixels + std::size_t(sy + row) * source.pitch + std::size_t(sx) * bpp;
        const std::uint8_t* m = mask.pixels + std::size_t(sy + row) * mask.pitch + sx;
        for (std::int32_t i = 0; i < w; ++i) {
            std::uint32_t weight = alpha == 255 ? m[i] : (std::uint32_t{m[i]} * alpha) >> 8;
            d[i] = eGML_Blend565(d[i], SourcePixel<Format>(s, i), weight);
        }
    }
}

// Limits a clipped blit rectangle to the mask's size as well: the mask is read at the
// source's coordinates.
bool ClipToMask(const eGML_Bitmap& mask, std::int32_t sx, std::int32_t sy, std::int32_t* w,
                std::int32_t* h) {
    *w = static_cast<std::int32_t>(
        std::min<std::int64_t>(*w, static_cast<std::int64_t>(mask.width) - sx));
    *h = static_cast<std::int32_t>(
        std::min<std::int64_t>(*h, static_cast<std::int64_t>(mask.height) - sy));
    return *w > 0 && *h > 0;
}

} // namespace

eGML_Bitmap565::eGML_Bitmap565(eGML_Screen* newOwner, std::uint32_t w, std::uint32_t h, bool ext,
                               void* buffer)
    : eGML_Bitmap(newOwner, w, h, ext) {
    format = eGML_FormatRGB565;
    pitch = w * 2;
    if (buffer != nullptr) {
        pixels = static_cast<std::uint8_t*>(buffer);
    } else if (!ext) {
        std::uint64_t bytes = std::uint64_t{w} * h * 2;
        if (bytes != 0 && bytes <= std::numeric_limits<std::size_t>::max() / 2)
            pixels = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(bytes)));
    }
}

eGML_Bitmap565::~eGML_Bitmap565() {
    if (external == 0)
        std::free(pixels);
}

void* eGML_Bitmap565::Lock() {
    EGML_ASSERT(locked == 0, "bitmap already locked");
    locked = 1;
    return pixels;
}

void eGML_Bitmap565::Unlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
    locked = 0;
}

void eGML_Bitmap565::Blit(eGML_Bitmap* source, std::int32_t w, std::int32_t h, std::int32_t sx,
                          std::int32_t sy, std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                          std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr)
        return;
    if ((flags & eGML_BlitClipped) == 0 && !ClipBlit(this, source, &w, &h, &sx, &sy, &dx, &dy))
        return;
    switch (source->format) {
    case eGML_FormatRGB565:
        if (alpha == 255) {
            // Rows are moved, so a blit within one bitmap may overlap itself.
            for (std::int32_t row = 0; row < h; ++row)
                std::memmove(Row(dy + row) + dx,
                             source->pixels + std::size_t(sy + row) * source->pitch +
                                 std::size_t(sx) * 2,
                             std::size_t(w) * 2);
        } else {
            BlitRows<eGML_FormatRGB565>(*this, *source, w, h, sx, sy, dx, dy, alpha);
        }
        break;
    case eGML_FormatRGB32:
        BlitRows<eGML_FormatRGB32>(*this, *source, w, h, sx, sy, dx, dy, alpha);
        break;
    case eGML_FormatA8:
        BlitRows<eGML_FormatA8>(*this, *source, w, h, sx, sy, dx, dy, alpha);
        break;
    default:
        EGML_ERROR("blit not supported");
        break;
    }
}

void eGML_Bitmap565::BlitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t w,
                               std::int32_t h, std::int32_t sx, std::int32_t sy, std::int32_t dx,
                               std::int32_t dy, std::uint32_t flags, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (mask == nullptr || source == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    if (source->pixels == nullptr || mask->pixels == nullptr || pixels == nullptr)
        return;
    if ((flags & eGML_BlitClipped) == 0 &&
        (!ClipBlit(this, source, &w, &h, &sx, &sy, &dx, &dy) || !ClipToMask(*mask, sx, sy, &w, &h)))
        return;
    switch (source->format) {
    case eGML_FormatRGB565:
        BlitMaskedRows<eGML_FormatRGB565>(*this, *source, *mask, w, h, sx, sy, dx, dy, alpha);
        break;
    case eGML_FormatRGB32:
        BlitMaskedRows<eGML_FormatRGB32>(*this, *source, *mask, w, h, sx, sy, dx, dy, alpha);
        break;
    case eGML_FormatA8:
        BlitMaskedRows<eGML_FormatA8>(*this, *source, *mask, w, h, sx, sy, dx, dy, alpha);
        break;
    default:
        EGML_ERROR("blit not supported");
        break;
    }
}

void eGML_Bitmap565::BlitColor(eGML_Bitmap* mask, std::int32_t w, std::int32_t h, std::int32_t sx,
                               std::int32_t sy, std::int32_t dx, std::int32_t dy,
                               std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (mask == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    if (mask->pixels == nullptr || pixels == nullptr)
        return;
    if ((flags & eGML_BlitClipped) == 0 && !ClipBlit(this, mask, &w, &h, &sx, &sy, &dx, &dy))
        return;
    const std::uint16_t c = static_cast<std::uint16_t>(colour);
    for (std::int32_t row = 0; row < h; ++row) {
        std::uint16_t* d = Row(dy + row) + dx;
        const std::uint8_t* m = mask->pixels + std::size_t(sy + row) * mask->pitch + sx;
        for (std::int32_t i = 0; i < w; ++i) {
            std::uint32_t weight = alpha == 255 ? m[i] : (std::uint32_t{m[i]} * alpha) >> 8;
            d[i] = eGML_Blend565(d[i], c, weight);
        }
    }
}

void eGML_Bitmap565::Clear(std::uint32_t colour) {
    if (pixels == nullptr)
        return;
    // Two pixels per store; the pitch is width x 2, so the rows form one block.
    const std::uint16_t c = static_cast<std::uint16_t>(colour);
    const std::uint32_t pair = std::uint32_t{c} | (std::uint32_t{c} << 16);
    const std::size_t count = std::size_t{width} * height;
    std::uint8_t* p = pixels;
    for (std::size_t i = 0; i < count / 2; ++i, p += 4)
        std::memcpy(p, &pair, 4);
    if (count % 2 != 0)
        std::memcpy(p, &c, 2);
}

void eGML_Bitmap565::FillRect(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                              std::uint32_t colour, std::uint32_t flags) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if ((flags & eGML_BlitClipped) == 0 && !ClipRect(this, &w, &h, &x, &y))
        return;
    if (pixels == nullptr || w <= 0 || h <= 0)
        return;
    const std::uint16_t c = static_cast<std::uint16_t>(colour);
    for (std::int32_t row = 0; row < h; ++row)
        std::fill_n(Row(y + row) + x, w, c);
}

std::uint32_t eGML_Bitmap565::MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return (std::uint32_t{red} & 0xF8) << 8 | (std::uint32_t{green} & 0xFC) << 3 | blue >> 3;
}

std::int32_t eGML_Bitmap565::DrawGlyph(int character, std::int32_t x, std::int32_t y,
                                       std::uint32_t colour) {
    return eGML_DrawGlyphInto<std::uint16_t>(*this, character, x, y, colour);
}

bool eGML_SetupStretch(const eGML_Bitmap* source, const eGML_Bitmap* mask, const eGML_Bitmap* dest,
                       std::int32_t sw, std::int32_t sh, std::int32_t sx, std::int32_t sy,
                       std::int32_t dw, std::int32_t dh, std::int32_t dx, std::int32_t dy,
                       std::uint32_t flags, eGML_StretchMapping* mapping) {
    // Empty rectangles draw nothing (and would divide by zero).
    if (source == nullptr || dest == nullptr || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return false;
    const bool bilinear = (flags & eGML_BlitBilinear) != 0;
    auto axis = [bilinear](std::int64_t s, std::int64_t d, std::int64_t* step,
                           std::int64_t* start) {
        if (bilinear) {
            if (d < 2) {
                *step = 0;
                *start = 0;
            } else if (d >= s) {
                // One source pixel has no step to take (the formula would give -1).
                *step = std::max<std::int64_t>(((s - 1) << 16) / (d - 1) - 1, 0);
                *start = 0;
            } else {
                std::int64_t r = (d << 16) / s;
                *start = 0x10000 - r;
                *step = 2 * ((s << 15) - *start - 0x8000) / (d - 1);
            }
        } else {
            *step = (s << 16) / d;
            *start = (s << 16) - *step * d;
        }
    };
    std::int64_t du, u0, dv, v0;
    axis(sw, dw, &du, &u0);
    axis(sh, dh, &dv, &v0);

    std::int64_t uStart = u0 + (std::int64_t{sx} << 16);
    std::int64_t uEnd = (std::int64_t{sx} + sw - 1) << 16;
    std::int64_t vStart = v0 + (std::int64_t{sy} << 16);
    std::int64_t vEnd = (std::int64_t{sy} + sh - 1) << 16;
    std::int64_t xStart = std::int64_t{dx} << 16;
    std::int64_t xEnd = (std::int64_t{dx} + dw - 1) << 16;
    std::int64_t yStart = std::int64_t{dy} << 16;
    std::int64_t yEnd = (std::int64_t{dy} + dh - 1) << 16;

    const auto& c = dest->clip;
    const std::int64_t x0 = std::int64_t{c.x0} << 16, x1 = std::int64_t{c.x1} << 16;
    const std::int64_t y0 = std::int64_t{c.y0} << 16, y1 = std::int64_t{c.y1} << 16;
    auto last = [](std::uint32_t size) { return (static_cast<std::int64_t>(size) - 1) << 16; };
    if (uStart < 0 || uEnd > last(source->width) || vStart < 0 || vEnd > last(source->height) ||
        xEnd < x0 || xStart > x1 || yEnd < y0 || yStart > y1)
        return false;
    if (mask != nullptr && (uEnd > last(mask->width) || vEnd > last(mask->height)))
        return false;

    if (xStart < x0) {
        uStart += ((x0 - xStart) * du) >> 16;
        xStart = x0;
    }
    if (xEnd > x1) {
        uEnd += ((x1 - xEnd) * du) >> 16;
        xEnd = x1;
    }
    if (yStart < y0) {
        vStart += ((y0 - yStart) * dv) >> 16;
        yStart = y0;
    }
    if (yEnd > y1) {
        vEnd += ((y1 - yEnd) * dv) >> 16;
        yEnd = y1;
    }
    const std::int64_t countX = ((xEnd - xStart) >> 16) + 1;
    const std::int64_t countY = ((yEnd - yStart) >> 16) + 1;
    if (countX < 1 || countY < 1)
        return false;
    *mapping =
        eGML_StretchMapping{static_cast<eGML_Fixed>(uStart),   static_cast<eGML_Fixed>(vStart),
                            static_cast<eGML_Fixed>(uEnd),     static_cast<eGML_Fixed>(vEnd),
                            static_cast<eGML_Fixed>(xStart),   static_cast<eGML_Fixed>(yStart),
                            static_cast<eGML_Fixed>(xEnd),     static_cast<eGML_Fixed>(yEnd),
                            static_cast<eGML_Fixed>(du),       static_cast<eGML_Fixed>(dv),
                            static_cast<std::int32_t>(countX), static_cast<std::int32_t>(countY)};
    return true;
}
