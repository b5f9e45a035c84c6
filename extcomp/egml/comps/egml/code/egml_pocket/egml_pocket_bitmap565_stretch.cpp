// Scaled blits of RGB565 bitmaps: a source, a source through an A8 mask, or a colour
// through a mask, sampled nearest or bilinear, from RGB565, RGB32 and A8 sources.

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"
#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

// ---------------------------------------------------------------------------
// Rotated blits.

namespace {

struct LeftSegment {
    std::int64_t startRow, xStep, x, u, v, uStep, vStep;
};
struct RightSegment {
    std::int64_t startRow, xStep, x;
};

struct RotationScan {
    LeftSegment left[2];
    RightSegment right[2];
    int leftCount = 0, rightCount = 0;
    std::int64_t firstRow = 0, endRow = 0;
    std::int64_t dudx = 0, dvdx = 0;
};

// (a * b) >> 16 in 128 bits, held to the 64-bit range.
std::int64_t FixMul(std::int64_t a, std::int64_t b) {
    const __int128 product = (static_cast<__int128>(a) * b) >> 16;
    return static_cast<std::int64_t>(
        std::clamp<__int128>(product, std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max()));
}

bool SetupRotation(const eGML_Bitmap565& dest, const eGML_Bitmap& sampled, std::int32_t sw,
                   std::int32_t sh, std::int32_t sx, std::int32_t sy, eGML_Fixed dx, eGML_Fixed dy,
                   eGML_Fixed angle, std::uint32_t flags, eGML_Fixed scaleX, eGML_Fixed scaleY,
                   eGML_Fixed pivotX, eGML_Fixed pivotY, RotationScan& scan) {
    if (sw <= 0 || sh <= 0 || scaleX <= 655 || scaleY <= 655)
        return false;
    // A source rectangle reaching outside the sampled bitmap draws nothing; in 64 bits, so
    // that no sum of its bounds overflows.
    if (sx < 0 || sy < 0 || std::int64_t{sx} + sw > std::int64_t{sampled.width} ||
        std::int64_t{sy} + sh > std::int64_t{sampled.height})
        return false;
    const std::int64_t s = eGML_FixedSin(angle), c = eGML_FixedCos(angle);
    const bool bilinear = (flags & eGML_BlitBilinear) != 0;
    std::int64_t kx = (std::int64_t{1} << 32) / scaleX, ky = (std::int64_t{1} << 32) / scaleY;
    if (bilinear) {
        kx = FixMul(kx, (std::int64_t{sw - 1} << 16) / sw);
        ky = FixMul(ky, (std::int64_t{sh - 1} << 16) / sh);
    }
    const std::int64_t W = std::int64_t{sw} * scaleX, H = std::int64_t{sh} * scaleY;
    struct Corner {
        std::int64_t x, y, u, v;
    };
    const std::int64_t wx = FixMul(W, c), wy = FixMul(W, s), hx = FixMul(-H, s), hy = FixMul(H, c);
    Corner A{dx - FixMul(pivotX, wx) - FixMul(pivotY, hx),
             dy - FixMul(pivotX, wy) - FixMul(pivotY, hy), std::int64_t{sx} << 16,
             std::int64_t{sy} << 16};
    const std::int64_t farU = ((std::int64_t{sx} + sw) << 16) - (bilinear ? 0x10001 : 1);
    const std::int64_t farV = ((std::int64_t{sy} + sh) << 16) - (bilinear ? 0x10001 : 1);
    Corner B{A.x + wx, A.y + wy, farU, A.v};
    Corner D{A.x + hx, A.y + hy, A.u, farV};
    Corner C{B.x + hx, B.y + hy, farU, farV};
    const Corner* leftChain[3];
    const Corner* rightChain[3];
    if (c >= 0 && s >= 0) {
        leftChain[0] = &A, leftChain[1] = &D, leftChain[2] = &C;
        rightChain[0] = &A, rightChain[1] = &B, rightChain[2] = &C;
    } else if (c >= 0) {
        leftChain[0] = &B, leftChain[1] = &A, leftChain[2] = &D;
        rightChain[0] = &B, rightChain[1] = &C, rightChain[2] = &D;
    } else if (s >= 0) {
        leftChain[0] = &D, leftChain[1] = &C, leftChain[2] = &B;
        rightChain[0] = &D, rightChain[1] = &A, rightChain[2] = &B;
    } else {
        leftChain[0] = &C, leftChain[1] = &B, leftChain[2] = &A;
        rightChain[0] = &C, rightChain[1] = &D, rightChain[2] = &A;
    }
    scan.dudx = FixMul(c, kx);
    scan.dvdx = FixMul(-s, ky);
    // Per-row steps of the source along the sides: u along a width side (constant v), v
    // along a height side (constant u).
    const std::int64_t uRow = s != 0 ? FixMul((std::int64_t{1} << 32) / s, kx) : 0x10000;
    const std::int64_t vRow = c != 0 ? FixMul((std::int64_t{1} << 32) / c, ky) : 0;
    const std::int64_t xStepWidth = s != 0 ? (c << 16) / s : 0;
    const std::int64_t xStepHeight = c != 0 ? (-s << 16) / c : 0;
    const std::int64_t y0 = dest.clip.y0, y1 = dest.clip.y1;
    auto edge = [&](const Corner& a, const Corner& b, bool isLeft) {
        const std::int64_t startRow = a.y >> 16, endRow = b.y >> 16;
        if (startRow == endRow || startRow >= y1 || endRow <= y0)
            return;
        const bool widthSide = a.v == b.v;
        const std::int64_t xStep = widthSide ? xStepWidth : xStepHeight;
        const std::int64_t uStep = widthSide ? uRow : 0, vStep = widthSide ? 0 : vRow;
        const std::int64_t toLeave = 0x10000 - (a.y & 0xFFFF);
        std::int64_t x = a.x + FixMul(toLeave, xStep);
        std::int64_t u = a.u + FixMul(toLeave, uStep), v = a.v + FixMul(toLeave, vStep);
        std::int64_t row = startRow;
        if (row < y0) {
            const std::int64_t skip = y0 - row;
            x += skip * xStep;
            u += skip * uStep;
            v += skip * vStep;
            row = y0;
        }
        if (isLeft && scan.leftCount < 2)
            scan.left[scan.leftCount++] = {row, xStep, x, u, v, uStep, vStep};
        else if (!isLeft && scan.rightCount < 2)
            scan.right[scan.rightCount++] = {row, xStep, x};
    };
    edge(*leftChain[0], *leftChain[1], true);
    edge(*leftChain[1], *leftChain[2], true);
    edge(*rightChain[0], *rightChain[1], false);
    edge(*rightChain[1], *rightChain[2], false);
    scan.endRow = std::min<std::int64_t>(leftChain[2]->y >> 16, y1);
    if (scan.endRow < y0 || scan.leftCount == 0 || scan.rightCount == 0)
        return false;
    scan.firstRow = scan.right[0].startRow;
    return true;
}

void RotationLoop(eGML_Bitmap565& dest, const eGML_Bitmap* source, const eGML_Bitmap* mask,
                  RotationScan& scan, std::uint16_t colour, std::uint32_t flags,
                  std::uint8_t alpha) {
    const bool bilinear = (flags & eGML_BlitBilinear) != 0;
    const eGML_Bitmap& sampled = source != nullptr ? *source : *mask;
    const std::int32_t lastColumn = static_cast<std::int32_t>(sampled.width) - 1;
    const std::int32_t lastRow = static_cast<std::int32_t>(sampled.height) - 1;
    const std::int64_t x0 = dest.clip.x0, x1 = dest.clip.x1;
    int li = 0, ri = 0;
    LeftSegment left = scan.left[0];
    RightSegment right = scan.right[0];
    for (std::int64_t row = scan.firstRow; row < scan.endRow; ++row) {
        if (li + 1 < scan.leftCount && scan.left[li + 1].startRow == row)
            left = scan.left[++li];
        if (ri + 1 < scan.rightCount && scan.right[ri + 1].startRow == row)
            right = scan.right[++ri];
        if (row >= left.startRow && row >= right.startRow) {
            std::int64_t xl = left.x >> 16, xr = right.x >> 16;
            std::int64_t u = left.u, v = left.v;
            if (xl < x1 && xr > x0) {
                if (xl < x0) {
                    u += (x0 - xl) * scan.dudx;
                    v += (x0 - xl) * scan.dvdx;
                    xl = x0;
                }
                xr = std::min(xr, x1);
                std::uint16_t* line = dest.Row(static_cast<std::int32_t>(row));
                auto put = [&](std::int64_t x, std::int64_t su, std::int64_t sv) {
                    // Reads stay inside the source: the last row and column are repeated
                    // where the mapping reaches one beyond them.
                    const std::int32_t px = std::clamp<std::int32_t>(
                        static_cast<std::int32_t>(su >> 16), 0, lastColumn);
                    const std::int32_t py =
                        std::clamp<std::int32_t>(static_cast<std::int32_t>(sv >> 16), 0, lastRow);
                    const std::uint32_t fu = static_cast<std::uint32_t>((su >> 8) & 0xFF);
                    const std::uint32_t fv = static_cast<std::uint32_t>((sv >> 8) & 0xFF);
                    const std::uint16_t value =
                        source != nullptr ? Sample(*source, px, py, fu, fv, bilinear) : colour;
                    if (mask == nullptr) {
                        line[x] = alpha == 255 ? value : eGML_Blend565(line[x], value, alpha);
                    } else {
                        const std::uint32_t m = MaskSample(*mask, px, py, fu, fv, bilinear);
                        const std::uint32_t weight = alpha == 255 ? m : (m * alpha) >> 8;
                        line[x] = eGML_Blend565(line[x], value, weight);
                    }
                };
                if (xl < xr) {
                    put(xl, u, v);
                    const std::int64_t toNext = 0x10000 - (left.x & 0xFFFF);
                    std::int64_t su = u + FixMul(toNext, scan.dudx);
                    std::int64_t sv = v + FixMul(toNext, scan.dvdx);
                    for (std::int64_t x = xl + 1; x < xr; ++x, su += scan.dudx, sv += scan.dvdx)
                        put(x, su, sv);
                }
            }
        }
        if (row >= left.startRow) {
            left.x += left.xStep;
            left.u += left.uStep;
            left.v += left.vStep;
        }
        if (row >= right.startRow)
            right.x += right.xStep;
    }
}

} // namespace

void eGML_Bitmap565::Rotblit(eGML_Bitmap* source, std::int32_t sw, std::int32_t sh, std::int32_t sx,
                             std::int32_t sy, eGML_Fixed dx, eGML_Fixed dy, eGML_Fixed angle,
                             std::uint32_t flags, eGML_Fixed scaleX, eGML_Fixed scaleY,
                             eGML_Fixed pivotX, eGML_Fixed pivotY, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || source->pixels == nullptr || pixels == nullptr)
        return;
    if (!SupportedSource(source)) {
        EGML_ERROR("stretchblit not supported");
        return;
    }
    RotationScan scan;
    if (SetupRotation(*this, *source, sw, sh, sx, sy, dx, dy, angle, flags, scaleX, scaleY, pivotX,
                      pivotY, scan))
        RotationLoop(*this, source, nullptr, scan, 0, flags, alpha);
}

void eGML_Bitmap565::RotblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sw,
                                  std::int32_t sh, std::int32_t sx, std::int32_t sy, eGML_Fixed dx,
                                  eGML_Fixed dy, eGML_Fixed angle, std::uint32_t flags,
                                  eGML_Fixed scaleX, eGML_Fixed scaleY, eGML_Fixed pivotX,
                                  eGML_Fixed pivotY, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (source == nullptr || mask == nullptr || source->pixels == nullptr ||
        mask->pixels == nullptr || pixels == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    if (!SupportedSource(source)) {
        EGML_ERROR("stretchblit not supported");
        return;
    }
    // The mask is read at the source's coordinates: it must be as large.
    if (mask->width < source->width || mask->height < source->height)
        return;
    RotationScan scan;
    if (SetupRotation(*this, *source, sw, sh, sx, sy, dx, dy, angle, flags, scaleX, scaleY, pivotX,
                      pivotY, scan))
        RotationLoop(*this, source, mask, scan, 0, flags, alpha);
}

void eGML_Bitmap565::RotblitColor(eGML_Bitmap* mask, std::int32_t sw, std::int32_t sh,
                                  std::int32_t sx, std::int32_t sy, eGML_Fixed dx, eGML_Fixed dy,
                                  std::uint32_t colour, eGML_Fixed angle, std::uint32_t flags,
                                  eGML_Fixed scaleX, eGML_Fixed scaleY, eGML_Fixed pivotX,
                                  eGML_Fixed pivotY, std::uint8_t alpha) {
    EGML_ASSERT(locked != 0, "bitmap not locked");
    if (mask == nullptr || mask->pixels == nullptr || pixels == nullptr)
        return;
    EGML_ASSERT(mask->format == eGML_FormatA8, "alpha bitmap is not the right type");
    RotationScan scan;
    if (SetupRotation(*this, *mask, sw, sh, sx, sy, dx, dy, angle, flags, scaleX, scaleY, pivotX,
                      pivotY, scan))
        RotationLoop(*this, nullptr, mask, scan, static_cast<std::uint16_t>(colour), flags, alpha);
}
