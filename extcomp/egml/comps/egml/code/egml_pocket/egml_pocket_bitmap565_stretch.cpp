// Scaled blits of RGB565 bitmaps: a source, a source through an A8 mask, or a colour
// through a mask, sampled nearest or bilinear, from RGB565, RGB32 and A8 sources.

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"
#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char reportSource[] = "egml_pocket_bitmap565";

std::uint16_t Pixel565(const eGML_Bitmap& b, std::int32_t x, std::int32_t y) {
    std::uint16_t v;
    std::memcpy(&v, b.pixels + std::size_t(y) * b.pitch + std::size_t(x) * 2, 2);
    return v;
}

// The RGB565 value of a source sample.
std::uint16_t Sample(const eGML_Bitmap& s, std::int32_t x, std::int32_t y, std::uint32_t fu,
                     std::uint32_t fv, bool bilinear) {
    switch (s.format) {
    case eGML_FormatRGB565:
        return bilinear ? eGML_Sample565(s, x, y, fu, fv) : Pixel565(s, x, y);
    case eGML_FormatRGB32: {
        std::uint32_t v;
        if (bilinear)
            v = eGML_SampleRGB32(s, x, y, fu, fv);
        else
            std::memcpy(&v, s.pixels + std::size_t(y) * s.pitch + std::size_t(x) * 4, 4);
        return eGML_RGB32To565(v);
    }
    default:
        return eGML_GreyTo565(bilinear ? eGML_SampleA8(s, x, y, fu, fv)
                                       : s.pixels[std::size_t(y) * s.pitch + x]);
    }
}

std::uint8_t MaskSample(const eGML_Bitmap& m, std::int32_t x, std::int32_t y, std::uint32_t fu,
                        std::uint32_t fv, bool bilinear) {
    return bilinear ? eGML_SampleA8(m, x, y, fu, fv) : m.pixels[std::size_t(y) * m.pitch + x];
}

bool SupportedSource(const eGML_Bitmap* s) {
    return s->format == eGML_FormatRGB565 || s->format == eGML_FormatRGB32 ||
           s->format == eGML_FormatA8;
}

// The stretch loop of all three members: source null draws the colour through the mask.
void StretchLoop(eGML_Bitmap565& dest, const eGML_Bitmap* source, const eGML_Bitmap* mask,
                 const eGML_StretchMapping& m, std::uint16_t colour, std::uint32_t flags,
                 std::uint8_t alpha) {
    const bool bilinear = (flags & eGML_BlitBilinear) != 0;
    std::int64_t v = m.vStart;
    for (std::int32_t row = 0; row < m.countY; ++row, v += m.dv) {
        std::uint16_t* d = dest.Row((m.yStart >> 16) + row) + (m.xStart >> 16);
        const std::int32_t sy = static_cast<std::int32_t>(v >> 16);
        const std::uint32_t fv = static_cast<std::uint32_t>((v >> 8) & 0xFF);
        std::int64_t u = m.uStart;
        for (std::int32_t col = 0; col < m.countX; ++col, u += m.du) {
            const std::int32_t sx = static_cast<std::int32_t>(u >> 16);
            const std::uint32_t fu = static_cast<std::uint32_t>((u >> 8) & 0xFF);
            const std::uint16_t value =
                source != nullptr ? Sample(*source, sx, sy, fu, fv, bilinear) : colour;
            if (mask == nullptr) {
                d[col] = alpha == 255 ? value : eGML_Blend565(d[col], value, alpha);
            } else {
                const std::uint32_t ms = MaskSample(*mask, sx, sy, fu, fv, bilinear);
                const std::uint32_t weight = alpha == 255 ? ms : (ms * alpha) >> 8;
                d[col] = eGML_Blend565(d[col], value, weight);
            }
        }
    }
}

} // namespace

std::uint16_t eGML_Sample565(const eGML_Bitmap& b, std::int32_t x, std::int32_t y, std::uint32_t fu,
                             std::uint32_t fv) {
    // Reads stay inside the bitmap: the position is clamped to it, and the right and lower
    // neighbours of the last column and row are the pixel itself.
    x = std::clamp<std::int32_t>(x, 0, static_cast<std::int32_t>(b.width) - 1);
    y = std::clamp<std::int32_t>(y, 0, static_cast<std::int32_t>(b.height) - 1);
    const std::int32_t x1 = x + 1 < static_cast<std::int32_t>(b.width) ? x + 1 : x;
    const std::int32_t y1 = y + 1 < static_cast<std::int32_t>(b.height) ? y + 1 : y;
    const int wu = static_cast<int>(fu + (fu & 1)), wv = static_cast<int>(fv + (fv & 1));
    const std::uint16_t p00 = Pixel565(b, x, y), p01 = Pixel565(b, x1, y);
    const std::uint16_t p10 = Pixel565(b, x, y1), p11 = Pixel565(b, x1, y1);
    auto channel = [&](int shift, int mask, bool left) {
        auto c = [&](std::uint16_t p) { return left ? (p << shift) & mask : (p >> shift) & mask; };
        const int top = c(p00) + (((c(p01) - c(p00)) * wu) >> 8);
        const int bottom = c(p10) + (((c(p11) - c(p10)) * wu) >> 8);
        return top + (((bottom - top) * wv) >> 8);
    };
    const int r = channel(8, 0xF8, false), g = channel(3, 0xFC, false), bl = channel(3, 0xF8, true);
    return static_cast<std::uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((bl & 0xF8) >> 3));
}

void eGML_Bitmap565::Stretchblit(eGML_Bitmap* source, std::int32_t sw, std::int32_t sh,
                                 std::int32_t sx, std::int32_t sy, std::int32_t dw, std::int32_t dh,
                                 std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                 std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr)
        return;
    if (!SupportedSource(source)) {
        EGML_ERROR("stretchblit not supported");
        return;
    }
    eGML_StretchMapping m;
    if (eGML_SetupStretch(source, nullptr, this, sw, sh, sx, sy, dw, dh, dx, dy, flags, &m))
        StretchLoop(*this, source, nullptr, m, 0, flags, alpha);
}

void eGML_Bitmap565::StretchblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sw,
                                      std::int32_t sh, std::int32_t sx, std::int32_t sy,
                                      std::int32_t dw, std::int32_t dh, std::int32_t dx,
                                      std::int32_t dy, std::uint32_t flags, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || mask == nullptr || source->pixels == nullptr ||
        mask->pixels == nullptr || pixels == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    if (!SupportedSource(source)) {
        EGML_ERROR("stretchblit not supported");
        return;
    }
    eGML_StretchMapping m;
    if (eGML_SetupStretch(source, mask, this, sw, sh, sx, sy, dw, dh, dx, dy, flags, &m))
        StretchLoop(*this, source, mask, m, 0, flags, alpha);
}

void eGML_Bitmap565::StretchblitColor(eGML_Bitmap* mask, std::int32_t sw, std::int32_t sh,
                                      std::int32_t sx, std::int32_t sy, std::int32_t dw,
                                      std::int32_t dh, std::int32_t dx, std::int32_t dy,
                                      std::uint32_t colour, std::uint32_t flags,
                                      std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (mask == nullptr || mask->pixels == nullptr || pixels == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    eGML_StretchMapping m;
    if (eGML_SetupStretch(mask, nullptr, this, sw, sh, sx, sy, dw, dh, dx, dy, flags, &m))
        StretchLoop(*this, nullptr, mask, m, static_cast<std::uint16_t>(colour), flags, alpha);
}
