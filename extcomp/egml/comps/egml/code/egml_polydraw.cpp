// The clipper, the vector functions, the polygon entry points of RGB565 bitmaps and the
// plain even-odd scan fill.

#include "extcomp/egml/comps/egml/code/egml_polydraw.h"

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_raster.h"
#include "extcomp/egml/comps/egml/code/detail/egml_scratch.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct ClipState {
    std::int64_t xmin = 0, ymin = 0, xmax = 0, ymax = 0; // margin rectangle
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // plain rectangle
    std::int64_t zmin = 0, zmax = 0;
};
ClipState clipState;

constexpr std::int64_t One = 0x10000;

eGML_Fixed ToFixed(std::int64_t v) {
    return static_cast<eGML_Fixed>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

eGML_Vector2 ReadPoint(const void* points, std::uint32_t stride, std::uint32_t i) {
    eGML_Vector2 p;
    std::memcpy(&p, static_cast<const std::uint8_t*>(points) + std::size_t(i) * stride, sizeof(p));
    return p;
}

// ((edge - start) << 16) / d in 64 bits.
std::int64_t Param(std::int64_t edge, std::int64_t start, std::int64_t d) {
    return ((edge - start) * One) / d;
}

// Places a moved end exactly on the edge that cut it, then snaps what rounding left
// outside by its outcode.
void Snap(eGML_Vector2& p, int edge) {
    switch (edge) {
    case 1:
        p.x = ToFixed(clipState.xmin);
        break;
    case 2:
        p.x = ToFixed(clipState.xmax);
        break;
    case 3:
        p.y = ToFixed(clipState.ymin);
        break;
    case 4:
        p.y = ToFixed(clipState.ymax);
        break;
    default:
        break;
    }
    const std::uint32_t code = eGML_Clip::OutCodeCorner(p);
    if (code & 4)
        p.x = ToFixed(clipState.xmin);
    else if (code & 1)
        p.x = ToFixed(clipState.xmax);
    if (code & 2)
        p.y = ToFixed(clipState.ymin);
    else if (code & 8)
        p.y = ToFixed(clipState.ymax);
}

// One Sutherland-Hodgman pass against the edge "coordinate axis of a point >= (or <=)
// edge"; answers the emitted count.
template <bool Vertical, bool KeepGreater>
std::uint32_t ClipPass(const eGML_Vector2* in, std::uint32_t n, eGML_Vector2* out,
                       std::int64_t edge) {
    auto inside = [edge](const eGML_Vector2& p) {
        const std::int64_t v = Vertical ? p.x : p.y;
        return KeepGreater ? v >= edge : v <= edge;
    };
    auto cross = [edge](const eGML_Vector2& p, const eGML_Vector2& c) {
        eGML_Vector2 r;
        if (Vertical) {
            const std::int64_t t = ((edge - p.x) * One) / (std::int64_t{c.x} - p.x);
            r.x = ToFixed(edge);
            r.y = ToFixed(p.y + (((std::int64_t{c.y} - p.y) * t) >> 16));
        } else {
            const std::int64_t t = ((edge - p.y) * One) / (std::int64_t{c.y} - p.y);
            r.x = ToFixed(p.x + (((std::int64_t{c.x} - p.x) * t) >> 16));
            r.y = ToFixed(edge);
        }
        return r;
    };
    std::uint32_t m = 0;
    if (n == 0)
        return 0;
    eGML_Vector2 p = in[n - 1];
    for (std::uint32_t i = 0; i < n; ++i) {
        const eGML_Vector2 c = in[i];
        const bool pIn = inside(p), cIn = inside(c);
        if (pIn && cIn) {
            out[m++] = c;
        } else if (pIn) {
            out[m++] = cross(p, c);
        } else if (cIn) {
            out[m++] = cross(p, c);
            out[m++] = c;
        }
        p = c;
    }
    return m;
}

eGML_Vector3 MoveToPlane(const eGML_Vector3& p, const eGML_Vector3& d, std::int64_t plane) {
    const std::int64_t t = ((plane - p.z) * One) / d.z;
    return {ToFixed(p.x + ((d.x * t) >> 16)), ToFixed(p.y + ((d.y * t) >> 16)), ToFixed(plane)};
}

} // namespace

// ---------------------------------------------------------------------------
// Clipper.

void eGML_Clip::SetClipRect(eGML_Fixed x0, eGML_Fixed y0, eGML_Fixed x1, eGML_Fixed y1,
                            eGML_Fixed margin) {
    clipState.xmin = x0;
    clipState.ymin = y0;
    clipState.xmax = std::int64_t{x1} - margin + One;
    clipState.ymax = std::int64_t{y1} - margin + One;
    clipState.x0 = x0;
    clipState.y0 = y0;
    clipState.x1 = x1;
    clipState.y1 = y1;
}

eGML_Fixed eGML_Clip::SetDepthRange(eGML_Fixed nearZ, eGML_Fixed farZ, eGML_Fixed margin) {
    clipState.zmin = std::int64_t{nearZ} + margin;
    clipState.zmax = std::int64_t{farZ} - margin;
    return ToFixed(clipState.zmax);
}

std::uint32_t eGML_Clip::OutCode(const eGML_Vector2& p) {
    std::uint32_t code = p.x < clipState.xmin ? 4u : p.x > clipState.xmax ? 1u : 0u;
    code += p.y < clipState.ymin ? 2u : p.y > clipState.ymax ? 8u : 0u;
    return code;
}

std::uint32_t eGML_Clip::OutCodeCorner(const eGML_Vector2& p) {
    std::uint32_t code = OutCode(p);
    if ((code & 5) != 0 && (code & 10) != 0)
        code |= 0x100;
    return code;
}

int eGML_Clip::ClipLineCodes(eGML_Vector2& p0, eGML_Vector2& p1, std::uint32_t code0,
                             std::uint32_t code1, eGML_Fixed* t0Out, eGML_Fixed* t1Out) {
    if ((code0 & code1) != 0)
        return 0;
    if ((code0 | code1) == 0) {
        *t0Out = 0;
        *t1Out = static_cast<eGML_Fixed>(One);
        return 1;
    }
    auto limit = [](eGML_Vector2& p) {
        p.x = std::clamp<eGML_Fixed>(p.x, -0x50000000, 0x2FFFFFFF);
        p.y = std::clamp<eGML_Fixed>(p.y, -0x50000000, 0x2FFFFFFF);
    };
    if (code0 != 0)
        limit(p0);
    if (code1 != 0)
        limit(p1);
    const std::int64_t dx = std::int64_t{p1.x} - p0.x;
    const std::int64_t dy = std::int64_t{p1.y} - p0.y;
    std::int64_t t0 = 0, t1 = One;
    // The edges that ended the visible part: a moved end is placed exactly on its edge.
    enum Edge { None, Left, Right, Top, Bottom };
    Edge edge0 = None, edge1 = None;
    const ClipState& c = clipState;
    if (((code0 | code1) & 5) != 0) {
        if (dx == 0) {
            // A vertical segment: visible only when its x lies inside.
            if (p0.x < c.xmin || p0.x > c.xmax)
                return 0;
        } else if (dx < 0) {
            const std::int64_t a = Param(c.xmin, p0.x, dx);
            if (a < 0)
                return 0;
            if (a < One) {
                t1 = a;
                edge1 = Left;
            }
            const std::int64_t b = Param(c.xmax, p0.x, dx);
            if (b > t1)
                return 0;
            if (b >= 1) {
                t0 = b;
                edge0 = Right;
            }
        } else {
            const std::int64_t a = Param(c.xmin, p0.x, dx);
            if (a > One)
                return 0;
            if (a >= 1) {
                t0 = a;
                edge0 = Left;
            }
            const std::int64_t b = Param(c.xmax, p0.x, dx);
            if (b < t0)
                return 0;
            if (b < One) {
                t1 = b;
                edge1 = Right;
            }
        }
    }
    if (((code0 | code1) & 10) != 0) {
        if (dy == 0) {
            if (p0.y < c.ymin || p0.y > c.ymax)
                return 0;
        } else if (dy < 0) {
            const std::int64_t a = Param(c.ymin, p0.y, dy);
            if (a < t0)
                return 0;
            if (a < t1) {
                t1 = a;
                edge1 = Top;
            }
            const std::int64_t b = Param(c.ymax, p0.y, dy);
            if (b > t1)
                return 0;
            if (b > t0) {
                t0 = b;
                edge0 = Bottom;
            }
        } else {
            const std::int64_t a = Param(c.ymin, p0.y, dy);
            if (a > t1)
                return 0;
            if (a > t0) {
                t0 = a;
                edge0 = Top;
            }
            const std::int64_t b = Param(c.ymax, p0.y, dy);
            if (b <= t0)
                return 0;
            if (b < t1) {
                t1 = b;
                edge1 = Bottom;
            }
        }
    }
    *t0Out = ToFixed(t0);
    *t1Out = ToFixed(t1);
    int result = 1;
    const eGML_Vector2 start = p0;
    if (t1 < One) {
        p1.x = ToFixed(start.x + ((dx * t1) >> 16));
        p1.y = ToFixed(start.y + ((dy * t1) >> 16));
        Snap(p1, edge1);
        result = 3;
    }
    if (t0 > 0) {
        p0.x = ToFixed(start.x + ((dx * t0) >> 16));
        p0.y = ToFixed(start.y + ((dy * t0) >> 16));
        Snap(p0, edge0);
        result = 3;
    }
    return result;
}

int eGML_Clip::ClipLine(eGML_Vector2& p0, eGML_Vector2& p1) {
    eGML_Fixed t0, t1;
    return ClipLineCodes(p0, p1, OutCode(p0), OutCode(p1), &t0, &t1);
}

int eGML_Clip::ClipLineParams(eGML_Vector2& p0, eGML_Vector2& p1, eGML_Fixed* t0, eGML_Fixed* t1) {
    return ClipLineCodes(p0, p1, OutCode(p0), OutCode(p1), t0, t1);
}

const eGML_Vector2* eGML_Clip::ClipPolygon(const void* points, std::uint32_t count,
                                           std::uint32_t stride, std::uint32_t* outCount) {
    *outCount = 0;
    if (points == nullptr || count < 3)
        return nullptr;
    // A pass emits at most two points per edge, so each output list gets room for twice
    // its input (plus a margin) before the pass: a triangle cut by all four sides of the
    // rectangle becomes a heptagon, and nothing is written past a list's end.
    eGML_ScratchArray<eGML_Vector2>& listA = eGML_Scratch().clipPoints[0];
    eGML_ScratchArray<eGML_Vector2>& listB = eGML_Scratch().clipPoints[1];
    eGML_Vector2* a = listA.Reserve(std::size_t{count} * 2 + 8);
    if (a == nullptr)
        return nullptr;
    // The first pass reads the caller's points with their stride.
    std::uint32_t n = 0;
    {
        eGML_Vector2 p = ReadPoint(points, stride, count - 1);
        const std::int64_t edge = clipState.y0;
        auto cross = [edge](const eGML_Vector2& from, const eGML_Vector2& to) {
            const std::int64_t t = ((edge - from.y) * One) / (std::int64_t{to.y} - from.y);
            return eGML_Vector2{ToFixed(from.x + (((std::int64_t{to.x} - from.x) * t) >> 16)),
                                ToFixed(edge)};
        };
        for (std::uint32_t i = 0; i < count; ++i) {
            const eGML_Vector2 c = ReadPoint(points, stride, i);
            const bool pIn = p.y >= edge, cIn = c.y >= edge;
            if (pIn && cIn) {
                a[n++] = c;
            } else if (pIn) {
                a[n++] = cross(p, c);
            } else if (cIn) {
                a[n++] = cross(p, c);
                a[n++] = c;
            }
            p = c;
        }
    }
    eGML_Vector2* b = listB.Reserve(std::size_t{n} * 2 + 8);
    if (b == nullptr)
        return nullptr;
    n = ClipPass<false, false>(a, n, b, clipState.y1);
    if ((a = listA.Reserve(std::size_t{n} * 2 + 8)) == nullptr)
        return nullptr;
    n = ClipPass<true, true>(b, n, a, clipState.x0);
    if ((b = listB.Reserve(std::size_t{n} * 2 + 8)) == nullptr)
        return nullptr;
    n = ClipPass<true, false>(a, n, b, clipState.x1);
    if (n < 3)
        return nullptr;
    *outCount = n;
    return b;
}

int eGML_Clip::ClipLineDepth(eGML_Vector3& p0, eGML_Vector3& p1) {
    const ClipState& c = clipState;
    eGML_Vector3 d;
    Vec3Sub(p1, d, p0);
    if (p0.z > c.zmax && p1.z > c.zmax)
        return 0;
    bool below = false, above = false;
    if (p0.z < c.zmin) {
        if (p1.z < c.zmin)
            return 0;
        p0 = MoveToPlane(p0, d, c.zmin);
        below = true;
    } else if (p0.z > c.zmax) {
        p0 = MoveToPlane(p0, d, c.zmax);
        above = true;
    }
    if (p1.z >= c.zmin && p1.z <= c.zmax)
        return 1;
    if (p1.z > c.zmax) {
        if (above)
            return 0;
        p1 = MoveToPlane(p1, d, c.zmax);
        return 1;
    }
    if (below)
        return 0;
    p1 = MoveToPlane(p1, d, c.zmin);
    return 1;
}

int eGML_Clip::ClipPolygonDepth(const eGML_Vector3* in, eGML_Vector3* out, std::uint16_t* count,
                                bool closed) {
    const ClipState& c = clipState;
    const std::uint32_t n = *count;
    auto code = [&c](const eGML_Vector3& p) {
        return (p.z <= c.zmin ? 1u : 0u) | (p.z > c.zmax ? 2u : 0u);
    };
    std::uint32_t m = 0;
    bool crossed = false;
    auto crossing = [&](const eGML_Vector3& from, const eGML_Vector3& to, std::int64_t plane) {
        eGML_Vector3 d;
        Vec3Sub(to, d, from);
        out[m++] = MoveToPlane(from, d, plane);
        crossed = true;
    };
    std::uint32_t first = 0;
    if (n == 0) {
        *count = 0;
        return 0;
    }
    eGML_Vector3 prev = in[n - 1];
    if (!closed) {
        prev = in[0];
        if (code(prev) == 0)
            out[m++] = prev;
        first = 1;
    }
    for (std::uint32_t i = first; i < n; ++i) {
        const eGML_Vector3 cur = in[i];
        const std::uint32_t cp = code(prev), cc = code(cur);
        if (cp != cc) {
            if ((cp | cc) == 1)
                crossing(prev, cur, c.zmin);
            else if ((cp | cc) == 2)
                crossing(prev, cur, c.zmax);
            else if (cp == 1) {
                crossing(prev, cur, c.zmin);
                crossing(prev, cur, c.zmax);
            } else {
                crossing(prev, cur, c.zmax);
                crossing(prev, cur, c.zmin);
            }
        }
        if (cc == 0)
            out[m++] = cur;
        prev = cur;
    }
    *count = static_cast<std::uint16_t>(m);
    if (m == 0)
        return 0;
    return crossed ? 3 : 1;
}

// ---------------------------------------------------------------------------
// Vector functions.

eGML_Fixed eGML_VectorLength(eGML_Fixed dx, eGML_Fixed dy) {
    const std::uint64_t sum = static_cast<std::uint64_t>(std::int64_t{dx} * dx) +
                              static_cast<std::uint64_t>(std::int64_t{dy} * dy);
    const std::uint64_t value = sum >> 16;
    // Integer square root, bit by bit over 24 result bits.
    std::uint64_t root = 0;
    for (int bit = 23; bit >= 0; --bit) {
        const std::uint64_t trial = root | (std::uint64_t{1} << bit);
        if (trial * trial <= value)
            root = trial;
    }
    return static_cast<eGML_Fixed>(std::min<std::uint64_t>(root << 8, 0x7FFFFF00u));
}

eGML_Vector2 eGML_Normalise(const eGML_Vector2& v, eGML_Fixed threshold) {
    const eGML_Fixed length = eGML_VectorLength(v.x, v.y);
    if (length <= threshold)
        return {static_cast<eGML_Fixed>(One), 0};
    const std::int64_t r = (std::int64_t{1} << 32) / length;
    return {ToFixed((v.x * r) >> 16), ToFixed((v.y * r) >> 16)};
}

int eGML_Orientation(const void* points, std::uint32_t count, std::uint32_t stride) {
    if (points == nullptr || count < 3)
        return 0;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const eGML_Vector2 p = ReadPoint(points, stride, i);
        const eGML_Vector2 next = ReadPoint(points, stride, (i + 1) % count);
        const eGML_Vector2 prev = ReadPoint(points, stride, (i + count - 1) % count);
        const std::int32_t term = (p.x >> 16) * ((next.y >> 16) - (prev.y >> 16));
        sum += static_cast<std::uint32_t>(term);
    }
    return static_cast<std::int32_t>(sum) < 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Polygons of RGB565 bitmaps.

namespace {

// Grows the outline by one pixel along each corner's bisector, into a copy: the caller's
// points (often a primitive's own array) stay as they are, so redraws do not drift.
const eGML_Vector2* GrowOutline(const void* points, std::uint32_t count, std::uint32_t stride,
                                std::uint32_t flags) {
    eGML_Vector2* grown = eGML_Scratch().grownPoints.Reserve(count);
    if (grown == nullptr)
        return nullptr;
    int orientation;
    if (flags & eGML_PolyNegative)
        orientation = 1;
    else if (flags & eGML_PolyPositive)
        orientation = 0;
    else
        orientation = eGML_Orientation(points, count, stride);
    const std::int64_t sign = orientation == 1 ? -1 : 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const eGML_Vector2 p = ReadPoint(points, stride, i);
        const eGML_Vector2 prev = ReadPoint(points, stride, (i + count - 1) % count);
        const eGML_Vector2 next = ReadPoint(points, stride, (i + 1) % count);
        const eGML_Vector2 in = eGML_Normalise(
            {ToFixed(std::int64_t{p.x} - prev.x), ToFixed(std::int64_t{p.y} - prev.y)}, 0);
        const eGML_Vector2 out = eGML_Normalise(
            {ToFixed(std::int64_t{next.x} - p.x), ToFixed(std::int64_t{next.y} - p.y)}, 0);
        const eGML_Vector2 sum = {ToFixed(std::int64_t{in.y} + out.y),
                                  ToFixed(-std::int64_t{in.x} - out.x)};
        const eGML_Vector2 bisector = eGML_Normalise(sum, 0);
        grown[i] = {ToFixed(p.x + sign * bisector.x), ToFixed(p.y + sign * bisector.y)};
    }
    return grown;
}

} // namespace

void eGML_Bitmap565::DrawPolygon(const eGML_Vector2* points, std::uint32_t count,
                                 std::uint32_t colour, std::uint32_t flags) {
    DrawPolygonEx(points, count, 8, flags, colour);
}

void eGML_Bitmap565::DrawPolygonEx(const void* points, std::uint32_t count, std::uint32_t stride,
                                   std::uint32_t flags, std::uint32_t colour) {
    if (points == nullptr || count == 0 || pixels == nullptr || stride < 8)
        return;
    std::uint8_t alpha = 255;
    bool texturing = false;
    if (flags & eGML_PolyRenderStates) {
        if (const eGML_RenderStates* states = States()) {
            if ((states->value[eGML_RenderStates::AlphaBlend] & 0xFF) != 0)
                alpha = static_cast<std::uint8_t>(states->value[eGML_RenderStates::ConstantAlpha]);
            texturing = (states->value[eGML_RenderStates::Texturing] & 0xFF) != 0;
        }
    }
    if (flags & eGML_PolyGrow) {
        const eGML_Vector2* grown = GrowOutline(points, count, stride, flags);
        if (grown == nullptr)
            return;
        points = grown;
        stride = 8;
    }
    if ((flags & eGML_PolyClipped) == 0) {
        eGML_Clip::SetClipRect(clip.x0 << 16, clip.y0 << 16, (clip.x1 + 1) << 16,
                               (clip.y1 + 1) << 16, 6);
        std::uint32_t clipped = 0;
        const eGML_Vector2* result = eGML_Clip::ClipPolygon(points, count, stride, &clipped);
        if (result == nullptr || clipped == 0)
            return;
        points = result;
        count = clipped;
        stride = 8;
    }
    if (texturing) {
        eGML_TexturedFill(*this, points, count, stride);
        return;
    }
    if (flags & eGML_PolyAntiAlias)
        eGML_AntiAliasFill(*this, points, count, stride, static_cast<std::uint16_t>(colour), alpha);
    else
        eGML_PlainFill(*this, points, count, stride, static_cast<std::uint16_t>(colour), alpha);
}

// ---------------------------------------------------------------------------
// Plain fill.

namespace {

struct PlainSpan {
    eGML_Bitmap565* bitmap;
    std::uint16_t colour;
    std::uint8_t alpha;
};

void WritePlainSpan(void* context, std::int32_t row, std::int32_t from, std::int32_t to) {
    const PlainSpan& s = *static_cast<const PlainSpan*>(context);
    std::uint16_t* line = s.bitmap->Row(row);
    if (s.alpha == 255) {
        for (std::int32_t x = from; x <= to; ++x)
            line[x] = s.colour;
    } else {
        for (std::int32_t x = from; x <= to; ++x)
            line[x] = eGML_Blend565(line[x], s.colour, s.alpha);
    }
}

} // namespace

void eGML_PlainFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                    std::uint32_t stride, std::uint16_t colour, std::uint8_t alpha) {
    PlainSpan span{&bitmap, colour, alpha};
    eGML_ScanFill(bitmap, points, count, stride, WritePlainSpan, &span);
}

void eGML_ScanFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                   std::uint32_t stride, eGML_SpanWriter writer, void* context) {
    eGML_LibraryScratch& scratch = eGML_Scratch();
    eGML_PlainEdge* edges = scratch.plainEdges.Reserve(count + 1);
    if (edges == nullptr || count < 2)
        return;

    // Edges, sampled one tenth of a pixel right and half a pixel down.
    std::uint32_t edgeCount = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const eGML_Vector2 a = ReadPoint(points, stride, i == 0 ? count - 1 : i - 1);
        const eGML_Vector2 b = ReadPoint(points, stride, i);
        const std::int64_t ax = std::int64_t{a.x} + 0x1999, ay = std::int64_t{a.y} + 0x8000;
        const std::int64_t bx = std::int64_t{b.x} + 0x1999, by = std::int64_t{b.y} + 0x8000;
        if ((ay >> 16) == (by >> 16) || std::llabs(by - ay) <= 655)
            continue;
        eGML_PlainEdge& e = edges[edgeCount++];
        const bool previousLower = ay > by;
        e.direction = previousLower ? 1 : 0;
        e.upperX = previousLower ? bx : ax;
        e.upperY = previousLower ? by : ay;
        e.lowerX = previousLower ? ax : bx;
        e.lowerY = previousLower ? ay : by;
        e.dx = e.lowerX - e.upperX;
        e.dy = e.lowerY - e.upperY;
        e.firstLine = (e.upperY & ~std::int64_t{0xFFFF}) + One;
        e.slope = (e.dx * One) / e.dy;
        std::int64_t x = e.upperX + ((e.slope * (e.firstLine - e.upperY)) >> 16);
        if (e.dx > 0)
            x = std::min(x, e.lowerX);
        else if (e.dx < 0)
            x = std::max(x, e.lowerX);
        e.currentX = x;
        e.drawX = x;
    }
    if (edgeCount < 2)
        return;

    // Chain starts at the top vertices, ascending by scan line.
    eGML_ChainStart* starts = scratch.chainStarts.Reserve(edgeCount);
    eGML_ActiveNode* active = scratch.activeNodes.Reserve(edgeCount);
    if (starts == nullptr || active == nullptr)
        return;
    std::uint32_t startCount = 0;
    for (std::uint32_t k = 0; k < edgeCount; ++k) {
        const std::uint32_t next = k + 1 == edgeCount ? 0 : k + 1;
        if (edges[k].direction != 1 || edges[next].direction != 0)
            continue;
        const eGML_ChainStart s{std::min(edges[k].upperY, edges[next].upperY) >> 16, k, next};
        std::uint32_t at = 0;
        while (at < startCount && starts[at].key < s.key)
            ++at;
        std::memmove(starts + at + 1, starts + at, (startCount - at) * sizeof(*starts));
        starts[at] = s;
        ++startCount;
    }
    if (startCount == 0)
        return;

    auto clampToLower = [](const eGML_PlainEdge& e, std::int64_t x) {
        if (e.dx > 0)
            return std::min(x, e.lowerX);
        if (e.dx < 0)
            return std::max(x, e.lowerX);
        return x;
    };
    auto insertAt = [&](std::uint32_t& n, std::uint32_t at, const eGML_ActiveNode& node) {
        std::memmove(active + at + 1, active + at, (n - at) * sizeof(*active));
        active[at] = node;
        ++n;
    };

    std::uint32_t activeCount = 0;
    std::uint32_t nextStart = 0;
    std::int64_t row = starts[0].key;
    const std::int64_t width = bitmap.width, height = bitmap.height;
    while (activeCount > 0 || nextStart < startCount) {
        if (activeCount == 0 && starts[nextStart].key > row)
            row = starts[nextStart].key;
        // a. New chains.
        while (nextStart < startCount && starts[nextStart].key <= row) {
            const eGML_ChainStart& s = starts[nextStart++];
            std::uint32_t left = s.first, right = s.second;
            const eGML_PlainEdge &ef = edges[s.first], &es = edges[s.second];
            if (es.upperX < ef.upperX || (es.upperX == ef.upperX && es.slope < ef.slope))
                std::swap(left, right);
            const eGML_PlainEdge& le = edges[left];
            std::uint32_t at = 0;
            while (at < activeCount) {
                const eGML_PlainEdge& o = edges[active[at].edge];
                if (o.currentX > le.currentX || (o.currentX == le.currentX && o.slope > le.slope))
                    break;
                ++at;
            }
            insertAt(activeCount, at, {left, edges[left].lowerY >> 16});
            insertAt(activeCount, at + 1, {right, edges[right].lowerY >> 16});
        }
        // b. Step the nodes and keep them ordered by drawing x.
        for (std::uint32_t i = 0; i < activeCount;) {
            eGML_ActiveNode& node = active[i];
            bool ended = false;
            while (row >= node.lastLine) {
                const eGML_PlainEdge& e = edges[node.edge];
                const std::uint32_t next = e.direction == 1
                                               ? (node.edge == 0 ? edgeCount - 1 : node.edge - 1)
                                               : (node.edge + 1 == edgeCount ? 0 : node.edge + 1);
                if (edges[next].direction != e.direction) {
                    ended = true;
                    break;
                }
                node.edge = next;
                node.lastLine = edges[next].lowerY >> 16;
            }
            if (ended) {
                std::memmove(active + i, active + i + 1, (activeCount - i - 1) * sizeof(*active));
                --activeCount;
                continue;
            }
            eGML_PlainEdge& e = edges[node.edge];
            e.drawX = clampToLower(e, e.currentX);
            e.currentX += e.slope;
            if (i > 0 && e.drawX < edges[active[i - 1].edge].drawX) {
                const eGML_ActiveNode moved = node;
                std::memmove(active + i, active + i + 1, (activeCount - i - 1) * sizeof(*active));
                --activeCount;
                std::uint32_t at = 0;
                while (at < i && edges[active[at].edge].drawX < e.drawX)
                    ++at;
                insertAt(activeCount, at, moved);
            }
            ++i;
        }
        // c. Spans between pairs of nodes (even-odd). The bounds keep a caller's
        // unclipped polygon inside the pixel memory.
        if (row >= 0 && row < height) {
            for (std::uint32_t i = 0; i + 1 < activeCount; i += 2) {
                const std::int64_t xl = edges[active[i].edge].drawX;
                const std::int64_t xr = edges[active[i + 1].edge].drawX - 0x8000;
                if (xr <= xl)
                    continue;
                const std::int64_t from = std::max<std::int64_t>(xl >> 16, 0);
                const std::int64_t to = std::min<std::int64_t>(xr >> 16, width - 1);
                if (from <= to)
                    writer(context, static_cast<std::int32_t>(row), static_cast<std::int32_t>(from),
                           static_cast<std::int32_t>(to));
            }
        }
        ++row;
    }
}
