// Lines and dots of RGB565 bitmaps: thin lines (one pixel, optionally anti-aliased), wide
// lines whose width runs linearly from one end to the other, round caps and discs.

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int64_t One = 0x10000;

// Pixel access that never leaves the pixel memory, whatever a caller's unclipped
// coordinates say.
struct Plotter {
    eGML_Bitmap565& b;
    std::uint16_t colour;

    bool Inside(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < std::int64_t{b.width} && y < std::int64_t{b.height};
    }
    void Store(std::int64_t x, std::int64_t y) const {
        if (Inside(x, y))
            b.Row(static_cast<std::int32_t>(y))[x] = colour;
    }
    void Blend(std::int64_t x, std::int64_t y, std::uint32_t weight) const {
        if (Inside(x, y)) {
            std::uint16_t& p = b.Row(static_cast<std::int32_t>(y))[x];
            p = eGML_Blend565(p, colour, weight);
        }
    }
};

bool AntiAliased(std::uint32_t flags) {
    return (flags & 0x30000) != 0;
}

// Lines of width 1 along their major axis; limits are 16.16 of the last column and row.
void ThinLine(const Plotter& plot, eGML_Vector2 p0, eGML_Vector2 p1, std::uint32_t flags,
              std::int64_t limitX, std::int64_t limitY) {
    std::int64_t dx = std::int64_t{p1.x} - p0.x, dy = std::int64_t{p1.y} - p0.y;
    const bool xMajor = std::llabs(dx) > std::llabs(dy);
    std::int64_t startMajor = xMajor ? p0.x : p0.y, startMinor = xMajor ? p0.y : p0.x;
    std::int64_t majorDiff = xMajor ? dx : dy, minorDiff = xMajor ? dy : dx;
    if (majorDiff < 0) {
        startMajor += majorDiff;
        startMinor += minorDiff;
        majorDiff = -majorDiff;
        minorDiff = -minorDiff;
    }
    const std::int64_t slope = majorDiff <= 65 ? 0 : (minorDiff * One) / majorDiff;
    std::int64_t c = (startMajor + 0x7FFF) & ~std::int64_t{0xFFFF};
    std::int64_t m = startMinor + ((c - startMajor) >> 8) * (slope >> 8);
    if ((flags & eGML_LineExact) == 0)
        m += 0x8000;
    m = std::max<std::int64_t>(m, 0);
    const std::int64_t majorLimit = xMajor ? limitX : limitY;
    const bool aa = AntiAliased(flags);
    const std::int64_t minorLimit = (xMajor ? limitY : limitX) - (aa ? One : 0);
    const std::int64_t end = std::min(startMajor + majorDiff + 0x8000, majorLimit + One);
    for (; c < end; c += One, m += slope) {
        if (m > minorLimit + 0xFFFF) {
            if (slope <= 0)
                continue; // not yet inside from above
            break;
        }
        if (m < 0)
            break;
        const std::int64_t major = c >> 16, minor = m >> 16;
        auto at = [&](std::int64_t minorPixel, auto&& draw) {
            if (xMajor)
                draw(major, minorPixel);
            else
                draw(minorPixel, major);
        };
        if (!aa) {
            at(minor, [&](std::int64_t x, std::int64_t y) { plot.Store(x, y); });
        } else {
            const std::uint32_t f = static_cast<std::uint32_t>((m >> 8) & 0xFF);
            at(minor, [&](std::int64_t x, std::int64_t y) { plot.Blend(x, y, 255 - f); });
            at(minor + 1, [&](std::int64_t x, std::int64_t y) { plot.Blend(x, y, f); });
        }
    }
}

struct ClipBox {
    std::int64_t x0, y0, x1, y1; // pixels, inclusive
};

std::uint32_t Ramp(std::int64_t e) {
    return e >= One ? 255u : static_cast<std::uint32_t>((e >> 8) & 0xFF);
}

// Wide lines, scanned column by column along the major axis. With clip, every pixel is
// tested against the clip box and the whole line is drawn in one pass with both end
// ramps; without it, only the end regions test their end distances.
void WideLine(const Plotter& plot, eGML_Vector2 p0, eGML_Vector2 p1, std::uint32_t flags,
              eGML_Fixed width0, eGML_Fixed width1, const ClipBox* clip) {
    std::int64_t dxAll = std::int64_t{p1.x} - p0.x, dyAll = std::int64_t{p1.y} - p0.y;
    const bool xMajor = std::llabs(dxAll) >= std::llabs(dyAll);
    // Work in (major, minor) coordinates; y-major lines swap x and y throughout.
    std::int64_t x0 = xMajor ? p0.x : p0.y, y0 = xMajor ? p0.y : p0.x;
    std::int64_t dx = xMajor ? dxAll : dyAll, dy = xMajor ? dyAll : dxAll;
    std::int64_t wStart = width0, wEnd = width1;
    if (dx < 0) {
        x0 += dx;
        y0 += dy;
        dx = -dx;
        dy = -dy;
        std::swap(wStart, wEnd);
    }
    const std::int64_t w = std::max<std::int64_t>(wStart, One);
    const std::int64_t rho = wEnd != wStart ? ((wEnd - wStart) * One) / w : 0;
    std::int64_t length =
        eGML_VectorLength(static_cast<eGML_Fixed>(dx), static_cast<eGML_Fixed>(dy));
    if (length < 7)
        return;
    const std::int64_t inv = (std::int64_t{1} << 32) / length;
    const std::int64_t ux = (dx * inv) >> 16, uy = (dy * inv) >> 16;
    const std::int64_t slope = dx >= 6554 ? (dy * One) / dx : 0;
    const std::int64_t half = w / 2;
    std::int64_t hx = (half * ux) >> 16, hy = (half * uy) >> 16;
    if (flags & eGML_LineNarrow) {
        const bool piece = (flags & eGML_LinePiece) != 0;
        x0 -= hx / 2;
        y0 -= hy / 2;
        dx += piece ? hx / 4 : hx;
        dy += piece ? hy / 4 : hy;
        length += piece ? w / 4 : w / 2;
        if (rho != 0)
            dx += (hx * rho) >> 16;
    } else {
        dx += ux;
        dy += uy;
    }
    const std::int64_t ahy = std::llabs(hy);
    const std::int64_t ahyFar = (ahy * (One + rho)) >> 16;
    const std::int64_t X0 = (x0 - ahy + 0x7FFF) & ~std::int64_t{0xFFFF};
    const std::int64_t X1 = (((x0 + ahy) >> 16) + 1) << 16;
    const std::int64_t X2 = ((x0 + dx - ahyFar) >> 16) << 16;
    const std::int64_t X3 = x0 + dx + ahyFar;
    const bool aa = AntiAliased(flags);
    std::int64_t c = y0 - ((ahy * slope) >> 16) + (((X0 - (x0 - ahy)) * slope) >> 16);
    if ((flags & eGML_LineAntiAlias) == 0)
        c += 0x8000;
    std::int64_t h = hx + ((hy * slope) >> 16);
    const std::int64_t hGrowth = rho != 0 && dx != 0 ? ((h * rho) >> 16) * One / dx : 0;
    const bool onePass = clip != nullptr || w > length;
    const std::int64_t lastColumn =
        clip != nullptr ? std::min(X3, (xMajor ? clip->x1 : clip->y1) << 16) : X3;

    // Pixels are written along the scan's minor axis: down a bitmap column for x-major
    // lines, along a bitmap row for y-major ones. Rows outside the bitmap (and the clip box)
    // are dropped by limiting each column's rows once.
    const std::int64_t majorSize = xMajor ? plot.b.width : plot.b.height;
    const std::int64_t minorSize = xMajor ? plot.b.height : plot.b.width;
    std::int64_t majorLow = 0, majorHigh = majorSize - 1, minorLow = 0, minorHigh = minorSize - 1;
    if (clip != nullptr) {
        majorLow = std::max(majorLow, xMajor ? clip->x0 : clip->y0);
        majorHigh = std::min(majorHigh, xMajor ? clip->x1 : clip->y1);
        minorLow = std::max(minorLow, xMajor ? clip->y0 : clip->x0);
        minorHigh = std::min(minorHigh, xMajor ? clip->y1 : clip->x1);
    }
    const std::ptrdiff_t step = xMajor ? static_cast<std::ptrdiff_t>(plot.b.pitch / 2) : 1;
    const std::uint16_t colour = plot.colour;
    auto write = [colour](std::uint16_t* p, std::uint32_t weight) {
        if (weight >= 255)
            *p = colour;
        else if (weight > 0)
            *p = eGML_Blend565(*p, colour, weight);
    };
    for (std::int64_t col = X0; onePass ? col <= lastColumn : col < X3;
         col += One, c += slope, h += hGrowth) {
        const std::int64_t top = c - std::llabs(h), bottom = c + std::llabs(h);
        const std::int64_t firstRow = top >> 16, lastRow = bottom >> 16;
        if (aa && lastRow <= firstRow)
            continue;
        const std::int64_t major = col >> 16;
        if (major < majorLow || major > majorHigh)
            continue;
        const std::int64_t from = std::max(firstRow, minorLow);
        const std::int64_t to = std::min(lastRow, minorHigh);
        if (from > to)
            continue;
        // The side weights of the first and last rows of the column.
        const std::uint32_t topSide =
            aa ? 255 - static_cast<std::uint32_t>((top >> 8) & 0xFF) : 255;
        const std::uint32_t bottomSide =
            aa ? static_cast<std::uint32_t>((bottom >> 8) & 0xFF) : 255;
        auto side = [&](std::int64_t row) {
            return row == firstRow ? topSide : row == lastRow ? bottomSide : 255u;
        };
        std::uint16_t* p = xMajor ? plot.b.Row(static_cast<std::int32_t>(from)) + major
                                  : plot.b.Row(static_cast<std::int32_t>(major)) + from;
        // Rows from..to where every pixel takes its side weight: the first and last rows of
        // the column are weighted, the others take the colour.
        auto at = [&](std::int64_t row) { return p + (row - from) * step; };
        auto span = [&](std::int64_t row, std::int64_t last) {
            if (row > last)
                return;
            if (row == firstRow)
                write(at(row++), topSide);
            const std::int64_t solidEnd = last == lastRow ? last - 1 : last;
            if (step == 1) {
                if (solidEnd >= row)
                    std::fill_n(at(row), solidEnd - row + 1, colour);
            } else {
                for (std::int64_t r = row; r <= solidEnd; ++r)
                    *at(r) = colour;
            }
            if (last == lastRow && last >= row)
                write(at(last), bottomSide);
        };
        const bool startRegion = col <= X1, farRegion = col >= X2;
        if (!onePass && !startRegion && !farRegion) {
            // The middle of a long line: no end is near.
            span(from, to);
            continue;
        }
        // End distances are taken at the pixel's centre, so that the pieces of a split line
        // meet without a gap where one ends on a whole pixel.
        const std::int64_t px = col + 0x8000;
        const std::int64_t alongStart = ((px - x0) * ux) >> 16;
        const std::int64_t alongFar = ((x0 + dx - px) * ux) >> 16;
        // The distance from the end that matters in this column; it changes monotonically
        // down the column, so the rows it leaves at their side weight form one run.
        auto distance = [&](std::int64_t row) {
            const std::int64_t py = (row << 16) + 0x8000;
            return onePass || startRegion ? alongStart + (((py - y0) * uy) >> 16)
                                          : alongFar + (((y0 + dy - py) * uy) >> 16);
        };
        auto full = [&](std::int64_t d) {
            if (onePass)
                return aa ? d >= One && d <= length : d > 0 && d <= length + One;
            return aa ? d >= One : d > 0;
        };
        auto pixel = [&](std::int64_t row, std::int64_t d, std::uint16_t* q) {
            std::uint32_t weight = aa ? side(row) : 255;
            if (onePass) {
                if (d <= 0 || d > length + One)
                    return;
                if (aa)
                    weight = std::min({weight, Ramp(d), Ramp(length + One - d)});
            } else {
                if (d <= 0)
                    return;
                if (aa)
                    weight = std::min(weight, Ramp(d));
            }
            write(q, weight);
        };
        // The rows before and after the run are weighted one by one.
        std::int64_t row = from;
        for (; row <= to; ++row) {
            const std::int64_t d = distance(row);
            if (full(d))
                break;
            pixel(row, d, at(row));
        }
        std::int64_t last = to;
        for (; last > row; --last) {
            const std::int64_t d = distance(last);
            if (full(d))
                break;
            pixel(last, d, at(last));
        }
        span(row, last);
    }
}

eGML_Fixed Interpolate(eGML_Fixed w0, eGML_Fixed w1, eGML_Fixed t) {
    return static_cast<eGML_Fixed>(w0 + (((std::int64_t{w1} - w0) * t) >> 16));
}

} // namespace

void eGML_Bitmap565::DrawLine(const eGML_Vector2& point0, const eGML_Vector2& point1,
                              std::uint32_t colour, std::uint32_t flags, eGML_Fixed width0,
                              eGML_Fixed width1) {
    if (pixels == nullptr)
        return;
    const Plotter plot{*this, static_cast<std::uint16_t>(colour)};
    if (width1 == 0)
        width1 = width0;
    if ((flags & eGML_LineExact) == 0) {
        width0 -= 0x8000;
        width1 -= 0x8000;
    }
    eGML_Fixed m = std::max(width0, width1);
    if (m < One)
        m = One;
    if (m < 3 * One) {
        flags &= ~(eGML_LineCapStart | eGML_LineCapEnd);
        flags |= eGML_LineNarrow;
    }
    const bool thin = m <= One;
    const std::uint32_t dotFlags = flags & 0xF0000;
    auto caps = [&](eGML_Fixed w0, eGML_Fixed w1) {
        if (flags & eGML_LineCapStart)
            DrawDot(point0.x, point0.y, w0 / 2, colour, dotFlags);
        if (flags & eGML_LineCapEnd)
            DrawDot(point1.x, point1.y, w1 / 2, colour, dotFlags);
    };
    if (flags & eGML_LineClipped) {
        if (thin)
            ThinLine(plot, point0, point1, flags, std::int64_t{2048} << 16,
                     std::int64_t{2048} << 16);
        else {
            WideLine(plot, point0, point1, flags, width0, width1, nullptr);
            caps(width0, width1);
        }
        return;
    }
    eGML_Vector2 p0 = point0, p1 = point1;
    if (thin) {
        eGML_Clip::SetClipRect(clip.x0 << 16, clip.y0 << 16, clip.x1 << 16, clip.y1 << 16, 6);
        if (eGML_Clip::ClipLine(p0, p1) != 0)
            ThinLine(plot, p0, p1, flags, std::int64_t{clip.x1} << 16, std::int64_t{clip.y1} << 16);
        return;
    }
    const std::int64_t M = (std::int64_t{m} * 181 / 256 + 0xFFFF) >> 16;
    auto clipTo = [&](std::int64_t ax0, std::int64_t ay0, std::int64_t ax1, std::int64_t ay1,
                      eGML_Vector2& a, eGML_Vector2& b, eGML_Fixed& wa, eGML_Fixed& wb) {
        eGML_Clip::SetClipRect(
            static_cast<eGML_Fixed>(ax0 << 16), static_cast<eGML_Fixed>(ay0 << 16),
            static_cast<eGML_Fixed>(ax1 << 16), static_cast<eGML_Fixed>(ay1 << 16), 6);
        eGML_Fixed t0 = 0, t1 = One;
        const int visible = eGML_Clip::ClipLineParams(a, b, &t0, &t1);
        if (visible != 0 && wa != wb) {
            const eGML_Fixed w0 = wa, w1 = wb;
            if (t1 < One)
                wb = Interpolate(w0, w1, t1);
            if (t0 > 0)
                wa = Interpolate(w0, w1, t0);
        }
        return visible != 0;
    };
    eGML_Fixed w0 = width0, w1 = width1;
    if (!clipTo(clip.x0 - M, clip.y0 - M, clip.x1 + M - 1, clip.y1 + M - 1, p0, p1, w0, w1))
        return;
    const ClipBox box{clip.x0, clip.y0, clip.x1, clip.y1};
    // A segment wholly inside the clip shrunk by M needs no tests per pixel. One that reaches
    // beyond it is drawn in one clipping pass: split into pieces, the pieces' ends would
    // show as a seam across the line inside the picture.
    eGML_Vector2 i0 = p0, i1 = p1;
    eGML_Fixed iw0 = w0, iw1 = w1;
    const bool inner =
        M > 0 && clip.x1 - M - 1 > clip.x0 + M && clip.y1 - M - 1 > clip.y0 + M &&
        clipTo(clip.x0 + M, clip.y0 + M, clip.x1 - M - 1, clip.y1 - M - 1, i0, i1, iw0, iw1) &&
        i0.x == p0.x && i0.y == p0.y && i1.x == p1.x && i1.y == p1.y;
    WideLine(plot, p0, p1, flags, w0, w1, inner ? nullptr : &box);
    caps(w0, w1);
}

void eGML_Bitmap565::DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed radius, std::uint32_t colour,
                             std::uint32_t flags) {
    if (pixels == nullptr)
        return;
    const Plotter plot{*this, static_cast<std::uint16_t>(colour)};
    const bool aa = (flags & 0x10000) != 0;
    if (radius <= One) {
        const std::int64_t px = x >> 16, py = y >> 16;
        if (px < clip.x0 || px > clip.x1 || py < clip.y0 || py > clip.y1)
            return;
        const std::uint32_t fx = (x >> 8) & 0xFF, fy = (y >> 8) & 0xFF;
        if (!aa || (fx == 0 && fy == 0)) {
            plot.Store(px, py);
            return;
        }
        const std::uint8_t* gamma = eGML_GammaTable();
        const bool right = px + 1 <= clip.x1, below = py + 1 <= clip.y1;
        if (fy == 0) {
            plot.Blend(px, py, gamma[255 - fx]);
            if (right)
                plot.Blend(px + 1, py, gamma[fx]);
            return;
        }
        if (fx == 0) {
            plot.Blend(px, py, gamma[255 - fy]);
            if (below)
                plot.Blend(px, py + 1, gamma[fy]);
            return;
        }
        plot.Blend(px, py, gamma[((255 - fx) * (255 - fy)) >> 8]);
        if (right)
            plot.Blend(px + 1, py, gamma[(fx * (255 - fy)) >> 8]);
        if (below) {
            plot.Blend(px, py + 1, gamma[((255 - fx) * fy) >> 8]);
            if (right)
                plot.Blend(px + 1, py + 1, gamma[(fx * fy) >> 8]);
        }
        return;
    }
    const std::int64_t r = aa ? std::int64_t{radius} + 0x4000
                              : std::max<std::int64_t>(std::int64_t{radius} + 0x8000, 0x18000);
    const std::int64_t startColumn = (x - r) >> 16, startRow = (y - r) >> 16;
    const std::int64_t size = 2 * ((r + 0xFFFF) >> 16) + 1;
    // Within the clip and the bitmap: the rows are written without further checks.
    const std::int64_t left = std::max<std::int64_t>({startColumn, clip.x0, 0});
    const std::int64_t right =
        std::min<std::int64_t>({startColumn + size - 1, clip.x1, std::int64_t{width} - 1});
    const std::int64_t top = std::max<std::int64_t>({startRow, clip.y0, 0});
    const std::int64_t bottom =
        std::min<std::int64_t>({startRow + size - 1, clip.y1, std::int64_t{height} - 1});
    if (left > right || top > bottom)
        return;
    const std::int64_t clippedWidth = right - left + 1;
    const std::int64_t leftCut = left - startColumn;
    const bool softer = aa && (flags & 0x20000) != 0;
    // F: the distance from the disc's edge, (r^2 - dx^2 - dy^2) / 2r in 16.16 (halved when
    // softer). The tests against F are made on the numerator, so only the anti-aliased rim
    // divides: with D = 2r (4r when softer), F >= t exactly when the numerator is at least
    // t x D, and F <= 0 exactly when it is below D.
    const std::int64_t twoR = 2 * r;
    const std::int64_t halving = softer ? 2 : 1;
    const std::int64_t solidFrom = halving * (aa ? One : 0x8001) * twoR; // F >= One, F > 0.5
    const std::int64_t emptyBelow = halving * twoR;                      // F <= 0
    const std::int64_t r2 = r * r;
    for (std::int64_t j = top; j <= bottom; ++j) {
        const std::int64_t ey = std::int64_t{y} - (j << 16);
        const std::int64_t rowPart = r2 - ey * ey;
        std::uint16_t* const row = Row(static_cast<std::int32_t>(j));
        const std::uint16_t c = plot.colour;
        std::int64_t k = 0;
        bool solidDone = false;
        while (k < clippedWidth) {
            const std::int64_t i = left + k;
            const std::int64_t ex = std::int64_t{x} - (i << 16);
            const std::int64_t n = rowPart - ex * ex;
            if (n >= solidFrom && !solidDone) {
                const std::int64_t run = clippedWidth - 2 * k - leftCut - 1;
                if (run <= 1) {
                    row[i] = c;
                    ++k;
                } else {
                    const std::int64_t end = std::min(k + run, clippedWidth);
                    std::fill(row + left + k, row + left + end, c);
                    k = end;
                }
                solidDone = true;
                continue;
            }
            if (aa) {
                if (n < emptyBelow) {
                    if (solidDone)
                        break;
                } else if (n < halving * One * twoR) {
                    const std::int64_t f = softer ? n / twoR / 2 : n / twoR;
                    row[i] = eGML_Blend565(row[i], c, static_cast<std::uint32_t>((f >> 8) & 0xFF));
                } else {
                    row[i] = c;
                }
            } else if (n >= solidFrom) {
                row[i] = c;
            }
            ++k;
        }
    }
}
