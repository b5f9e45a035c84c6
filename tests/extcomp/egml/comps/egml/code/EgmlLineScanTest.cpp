// The span scan of wide lines and discs against the per-pixel scan it replaced: every
// line of a table (widths 1 to 16, tapered widths, many angles, ends inside, across the
// edges and far outside, every flag) must come out pixel for pixel as that scan drew it.
#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"
#include "tests/extcomp/egml/comps/egml/code/EgmlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The per-pixel scan: every pixel of a line's columns takes its own weight and is stored
// through a bounds check.
namespace reference {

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

    auto put = [&](std::int64_t major, std::int64_t minor, std::uint32_t weight) {
        const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (clip != nullptr && (x < clip->x0 || x > clip->x1 || y < clip->y0 || y > clip->y1))
            return;
        if (weight >= 255)
            plot.Store(x, y);
        else if (weight > 0)
            plot.Blend(x, y, weight);
    };
    for (std::int64_t col = X0; onePass ? col <= lastColumn : col < X3;
         col += One, c += slope, h += hGrowth) {
        const std::int64_t top = c - std::llabs(h), bottom = c + std::llabs(h);
        const std::int64_t firstRow = top >> 16, lastRow = bottom >> 16;
        if (aa && lastRow <= firstRow)
            continue;
        const bool startRegion = col <= X1, farRegion = col >= X2;
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            std::uint32_t side = 255;
            if (aa) {
                if (row == firstRow)
                    side = 255 - static_cast<std::uint32_t>((top >> 8) & 0xFF);
                else if (row == lastRow)
                    side = static_cast<std::uint32_t>((bottom >> 8) & 0xFF);
            }
            // End distances are taken at the pixel's centre, so that the pieces of a split
            // line meet without a gap where one ends on a whole pixel.
            // Only the ends need them: the middle of a long line takes the side weight.
            const std::int64_t px = col + 0x8000, py = (row << 16) + 0x8000;
            std::uint32_t weight = side;
            if (onePass) {
                const std::int64_t e = (((px - x0) * ux) >> 16) + (((py - y0) * uy) >> 16);
                if (e <= 0 || e > length + One)
                    continue;
                if (aa)
                    weight = std::min({side, Ramp(e), Ramp(length + One - e)});
            } else if (startRegion || farRegion) {
                const std::int64_t d =
                    startRegion ? (((px - x0) * ux) >> 16) + (((py - y0) * uy) >> 16)
                                : (((x0 + dx - px) * ux) >> 16) + (((y0 + dy - py) * uy) >> 16);
                if (d <= 0)
                    continue;
                if (aa)
                    weight = std::min(side, Ramp(d));
            }
            put(col >> 16, row, weight);
        }
    }
}

eGML_Fixed Interpolate(eGML_Fixed w0, eGML_Fixed w1, eGML_Fixed t) {
    return static_cast<eGML_Fixed>(w0 + (((std::int64_t{w1} - w0) * t) >> 16));
}

void Dot(eGML_Bitmap565& b, eGML_Fixed x, eGML_Fixed y, eGML_Fixed radius, std::uint32_t colour,
         std::uint32_t flags);
void Line(eGML_Bitmap565& b, const eGML_Vector2& point0, const eGML_Vector2& point1,
          std::uint32_t colour, std::uint32_t flags, eGML_Fixed width0, eGML_Fixed width1) {
    if (b.pixels == nullptr)
        return;
    const Plotter plot{b, static_cast<std::uint16_t>(colour)};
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
            Dot(b, point0.x, point0.y, w0 / 2, colour, dotFlags);
        if (flags & eGML_LineCapEnd)
            Dot(b, point1.x, point1.y, w1 / 2, colour, dotFlags);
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
        eGML_Clip::SetClipRect(b.clip.x0 << 16, b.clip.y0 << 16, b.clip.x1 << 16, b.clip.y1 << 16,
                               6);
        if (eGML_Clip::ClipLine(p0, p1) != 0)
            ThinLine(plot, p0, p1, flags, std::int64_t{b.clip.x1} << 16,
                     std::int64_t{b.clip.y1} << 16);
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
    if (!clipTo(b.clip.x0 - M, b.clip.y0 - M, b.clip.x1 + M - 1, b.clip.y1 + M - 1, p0, p1, w0, w1))
        return;
    const ClipBox box{b.clip.x0, b.clip.y0, b.clip.x1, b.clip.y1};
    // A segment wholly inside the clip shrunk by M needs no tests per pixel. One that reaches
    // beyond it is drawn in one clipping pass: split into pieces, the pieces' ends would
    // show as a seam across the line inside the picture.
    eGML_Vector2 i0 = p0, i1 = p1;
    eGML_Fixed iw0 = w0, iw1 = w1;
    const bool inner = M > 0 && b.clip.x1 - M - 1 > b.clip.x0 + M &&
                       b.clip.y1 - M - 1 > b.clip.y0 + M &&
                       clipTo(b.clip.x0 + M, b.clip.y0 + M, b.clip.x1 - M - 1, b.clip.y1 - M - 1,
                              i0, i1, iw0, iw1) &&
                       i0.x == p0.x && i0.y == p0.y && i1.x == p1.x && i1.y == p1.y;
    WideLine(plot, p0, p1, flags, w0, w1, inner ? nullptr : &box);
    caps(w0, w1);
}

void Dot(eGML_Bitmap565& b, eGML_Fixed x, eGML_Fixed y, eGML_Fixed radius, std::uint32_t colour,
         std::uint32_t flags) {
    if (b.pixels == nullptr)
        return;
    const Plotter plot{b, static_cast<std::uint16_t>(colour)};
    const bool aa = (flags & 0x10000) != 0;
    if (radius <= One) {
        const std::int64_t px = x >> 16, py = y >> 16;
        if (px < b.clip.x0 || px > b.clip.x1 || py < b.clip.y0 || py > b.clip.y1)
            return;
        const std::uint32_t fx = (x >> 8) & 0xFF, fy = (y >> 8) & 0xFF;
        if (!aa || (fx == 0 && fy == 0)) {
            plot.Store(px, py);
            return;
        }
        const std::uint8_t* gamma = eGML_GammaTable();
        const bool right = px + 1 <= b.clip.x1, below = py + 1 <= b.clip.y1;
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
    const std::int64_t left = std::max<std::int64_t>(startColumn, b.clip.x0);
    const std::int64_t right = std::min<std::int64_t>(startColumn + size - 1, b.clip.x1);
    const std::int64_t top = std::max<std::int64_t>(startRow, b.clip.y0);
    const std::int64_t bottom = std::min<std::int64_t>(startRow + size - 1, b.clip.y1);
    if (left > right || top > bottom)
        return;
    const std::int64_t clippedWidth = right - left + 1;
    const std::int64_t leftCut = left - startColumn;
    const bool softer = aa && (flags & 0x20000) != 0;
    // F: the distance from the disc's edge, (r^2 - dx^2 - dy^2) / 2r in 16.16.
    auto edgeDistance = [&](std::int64_t i, std::int64_t j) {
        const std::int64_t ex = std::int64_t{x} - (i << 16), ey = std::int64_t{y} - (j << 16);
        std::int64_t f = ((r * r - ex * ex - ey * ey) / (2 * r));
        return softer ? f / 2 : f;
    };
    for (std::int64_t j = top; j <= bottom; ++j) {
        std::int64_t k = 0;
        bool solidDone = false;
        while (k < clippedWidth) {
            const std::int64_t i = left + k;
            const std::int64_t f = edgeDistance(i, j);
            const bool startsRun = aa ? f >= One : f > 0x8000;
            if (startsRun && !solidDone) {
                const std::int64_t run = clippedWidth - 2 * k - leftCut - 1;
                if (run <= 1) {
                    plot.Store(i, j);
                    ++k;
                } else {
                    const std::int64_t end = std::min(k + run, clippedWidth);
                    for (; k < end; ++k)
                        plot.Store(left + k, j);
                }
                solidDone = true;
                continue;
            }
            if (aa) {
                if (f <= 0) {
                    if (solidDone)
                        break;
                } else if (f < One) {
                    plot.Blend(i, j, static_cast<std::uint32_t>((f >> 8) & 0xFF));
                } else {
                    plot.Store(i, j);
                }
            } else if (f > 0x8000) {
                plot.Store(i, j);
            }
            ++k;
        }
    }
}

} // namespace reference

using egml_test::Screen565;

constexpr double Pi = 3.14159265358979323846;

eGML_Fixed F(double v) {
    return static_cast<eGML_Fixed>(std::lround(v * 65536.0));
}

// A background every blend changes visibly.
void Paint(std::vector<std::uint16_t>& pixels) {
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 13);
}

struct Clip {
    std::int32_t x0, y0, x1, y1;
};

// Draws with the library and with the per-pixel scan on equal backgrounds and answers the
// first pixel where they differ, or an empty text.
template <typename DrawWith>
std::string Compare(std::uint32_t width, std::uint32_t height, const Clip* clip, DrawWith&& draw) {
    Screen565 library(width, height), expected(width, height);
    Paint(library.pixels);
    Paint(expected.pixels);
    auto* a = static_cast<eGML_Bitmap565*>(library.Buffer());
    auto* b = static_cast<eGML_Bitmap565*>(expected.Buffer());
    if (clip != nullptr) {
        a->SetClipRect(clip->x0, clip->y0, clip->x1, clip->y1);
        b->SetClipRect(clip->x0, clip->y0, clip->x1, clip->y1);
    }
    draw(*a, *b);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (library.At(x, y) != expected.At(x, y)) {
                std::ostringstream text;
                text << "pixel " << x << "," << y << ": " << library.At(x, y) << " instead of "
                     << expected.At(x, y);
                return text.str();
            }
    return {};
}

constexpr std::uint32_t Caps = eGML_LineCapStart | eGML_LineCapEnd;

TEST(EgmlLineScanTest, WideLinesMatchThePerPixelScan) {
    const std::uint32_t flagSets[] = {0,
                                      eGML_LineAntiAlias,
                                      eGML_LineExact,
                                      eGML_LineExact | eGML_LineAntiAlias,
                                      Caps | eGML_LineAntiAlias,
                                      Caps | eGML_LineExact,
                                      eGML_LineCapStart,
                                      Caps};
    // Start points and lengths: inside, short (shorter than wide), across one edge, with
    // both ends far outside, and running along an edge.
    struct Placement {
        const char* name;
        double x, y, length;
    };
    const Placement placements[] = {
        {"inside", 30.3, 25.6, 22.4}, {"short", 31.7, 24.2, 2.6},   {"across", 55.1, 8.4, 30.0},
        {"far", -400.2, 30.9, 900.0}, {"edge", 0.4, 0.2, 40.0},     {"tiny", 20.5, 20.5, 0.3},
        {"long", 4.9, 47.3, 70.0},    {"corner", 62.2, 45.1, 12.0},
    };
    int cases = 0;
    for (int width = 1; width <= 16; ++width)
        for (double extra : {0.0, 0.37, 0.5})
            for (int angle = 0; angle < 360; angle += 15)
                for (const Placement& p : placements)
                    for (std::uint32_t flags : flagSets) {
                        const double a = (angle + 0.7 * width) * Pi / 180.0;
                        const eGML_Vector2 p0{F(p.x), F(p.y)};
                        const eGML_Vector2 p1{F(p.x + p.length * std::cos(a)),
                                              F(p.y + p.length * std::sin(a))};
                        const eGML_Fixed w0 = F(width + extra);
                        // Every third line tapers.
                        const eGML_Fixed w1 = (angle / 15) % 3 == 1 ? F(width * 0.6 + 0.3) : 0;
                        const std::string diff =
                            Compare(64, 48, nullptr, [&](eGML_Bitmap565& lib, eGML_Bitmap565& ref) {
                                lib.DrawLine(p0, p1, 0xF81F, flags, w0, w1);
                                reference::Line(ref, p0, p1, 0xF81F, flags, w0, w1);
                            });
                        ASSERT_EQ(diff, "") << p.name << " width " << width + extra << " angle "
                                            << angle << " flags " << std::hex << flags;
                        ++cases;
                    }
    EXPECT_GT(cases, 10000);
}

TEST(EgmlLineScanTest, LinesInsideASmallerClipAndCallerClippedLinesMatchThePerPixelScan) {
    const Clip clip{7, 5, 40, 30};
    struct Case {
        const char* name;
        double x0, y0, x1, y1, width;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"through the clip", -10.2, 3.3, 60.7, 33.1, 9.0, eGML_LineAntiAlias | Caps},
        {"steep through the clip", 20.4, -20.0, 26.9, 70.2, 14.5, eGML_LineAntiAlias},
        {"end inside", 3.0, 17.5, 22.2, 18.1, 6.0, eGML_LineExact | Caps},
        {"along the top", 0.0, 5.2, 47.0, 5.9, 4.0, eGML_LineAntiAlias | Caps},
        {"plain", 12.5, 40.0, 33.3, 1.0, 11.0, Caps},
        {"outside", 50.0, 40.0, 60.0, 45.0, 7.0, eGML_LineAntiAlias | Caps},
    };
    for (const Case& c : cases) {
        const std::string diff =
            Compare(48, 36, &clip, [&](eGML_Bitmap565& lib, eGML_Bitmap565& ref) {
                lib.DrawLine({F(c.x0), F(c.y0)}, {F(c.x1), F(c.y1)}, 0x07E0, c.flags, F(c.width),
                             0);
                reference::Line(ref, {F(c.x0), F(c.y0)}, {F(c.x1), F(c.y1)}, 0x07E0, c.flags,
                                F(c.width), 0);
            });
        EXPECT_EQ(diff, "") << c.name;
    }
    // A caller that says its points are clipped may still reach past the bitmap: the pixels
    // outside are dropped, as the per-pixel scan dropped them.
    for (std::uint32_t flags : {eGML_LineClipped | eGML_LineAntiAlias,
                                eGML_LineClipped | eGML_LineExact | Caps, eGML_LineClipped}) {
        const std::string diff =
            Compare(40, 30, nullptr, [&](eGML_Bitmap565& lib, eGML_Bitmap565& ref) {
                for (const auto& [a, b] :
                     {std::pair{eGML_Vector2{F(-3.5), F(2.2)}, eGML_Vector2{F(45.1), F(27.9)}},
                      std::pair{eGML_Vector2{F(20.3), F(-6.0)}, eGML_Vector2{F(22.8), F(36.6)}}}) {
                    lib.DrawLine(a, b, 0x001F, flags, F(8.5), F(5.0));
                    reference::Line(ref, a, b, 0x001F, flags, F(8.5), F(5.0));
                }
            });
        EXPECT_EQ(diff, "") << std::hex << flags;
    }
}

TEST(EgmlLineScanTest, DiscsMatchThePerPixelScan) {
    const Clip clip{3, 2, 26, 20};
    int cases = 0;
    for (double radius = 0.25; radius <= 9.0; radius += 0.35)
        for (double fx : {0.0, 0.3, 0.5, 0.81})
            for (double fy : {0.0, 0.45, 0.77})
                for (std::uint32_t flags : {0u, 0x10000u, 0x20000u, 0x30000u})
                    // Inside, and over each edge of the clip.
                    for (const auto& [cx, cy] :
                         {std::pair{14.0, 11.0}, std::pair{3.0, 10.0}, std::pair{25.0, 2.0},
                          std::pair{12.0, 20.0}, std::pair{-2.0, 25.0}}) {
                        const eGML_Fixed x = F(cx + fx), y = F(cy + fy), r = F(radius);
                        const std::string diff =
                            Compare(30, 24, &clip, [&](eGML_Bitmap565& lib, eGML_Bitmap565& ref) {
                                lib.DrawDot(x, y, r, 0xFFE0, flags);
                                reference::Dot(ref, x, y, r, 0xFFE0, flags);
                            });
                        ASSERT_EQ(diff, "") << "radius " << radius << " at " << cx + fx << ","
                                            << cy + fy << " flags " << std::hex << flags;
                        ++cases;
                    }
    EXPECT_GT(cases, 5000);
}

} // namespace
