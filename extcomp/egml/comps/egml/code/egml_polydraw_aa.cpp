// The anti-aliased polygon fill of RGB565 bitmaps: 30 samples per pixel. Interior pixels
// are filled solid; a pixel crossed by one edge takes its coverage from a table, pixels
// where edges meet combine the edges' sample masks (even-odd, like the plain fill).

#include "extcomp/egml/comps/egml/code/detail/egml_pixel565.h"
#include "extcomp/egml/comps/egml/code/detail/egml_raster.h"
#include "extcomp/egml/comps/egml/code/detail/egml_scratch.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket_bitmap565.h"
#include "extcomp/egml/comps/egml/code/egml_polydraw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t AllSamples = 0x3FFFFFFF;
constexpr std::int64_t One = 0x10000;

// Samples lying from f/16 of the pixel's height downwards.
constexpr std::uint32_t partialRowMasks[16] = {
    0x3FFFFFFF, 0x3FFFFFDE, 0x3FFF7BDE, 0x3DEF7BDE, 0x3DEF7B9C, 0x3DEF739C, 0x3DCE739C, 0x39CE7398,
    0x39CE6318, 0x398C6318, 0x318C6310, 0x318C4210, 0x31884210, 0x21084210, 0x21084000, 0x21000000};

// The tables of edge masks and coverages, by (quadrant x 512) + (slope class x 32) +
// distance position. Edges run top to bottom, so their normal (-dy, dx) points left or
// straight up/down; the inner side is the one of negative distance, right of the edge.
struct EdgeTables {
    std::uint32_t masks[2048];
    std::uint8_t coverage[2048];
};

const EdgeTables& Tables() {
    static const EdgeTables tables = [] {
        EdgeTables t{};
        // Sample positions: the heights follow the partial-row masks (a sample missing
        // from entry f lies between (f - 1) / 16 and f / 16 of the height), the columns
        // spread evenly over the pixel.
        double sx[30], sy[30];
        for (int b = 0; b < 30; ++b) {
            int level = 16;
            for (int f = 1; f < 16; ++f)
                if ((partialRowMasks[f] & (1u << b)) == 0) {
                    level = f;
                    break;
                }
            sy[b] = (level - 0.5) / 16.0 - 0.5;
            sx[b] = ((b * 11) % 30 + 0.5) / 30.0 - 0.5;
        }
        for (int quadrant = 0; quadrant < 4; ++quadrant)
            for (int slopeClass = 0; slopeClass < 16; ++slopeClass) {
                // The smaller component of the normal, in units of the scaled normal
                // (1.25 long: distances count 0.8 pixel).
                const double small = std::min((slopeClass + 0.5) / 16.0 / 1.25, std::sqrt(0.5));
                const double large = std::sqrt(1.0 - small * small);
                double nx, ny;
                switch (quadrant) {
                case 0:
                    nx = -small;
                    ny = -large;
                    break;
                case 1:
                    nx = -large;
                    ny = -small;
                    break;
                case 2:
                    nx = -small;
                    ny = large;
                    break;
                default:
                    nx = -large;
                    ny = small;
                    break;
                }
                for (int position = 0; position < 32; ++position) {
                    // Distance of the pixel centre from the edge, in pixels, at the end of
                    // the position's sixteenth.
                    const double d = ((position + 1) / 16.0 - 1.0) * 0.8;
                    std::uint32_t mask = 0;
                    for (int b = 0; b < 30; ++b)
                        if (d + nx * sx[b] + ny * sy[b] < 0)
                            mask |= 1u << b;
                    int covered = 0;
                    constexpr int Grid = 64;
                    for (int i = 0; i < Grid; ++i)
                        for (int j = 0; j < Grid; ++j) {
                            const double ox = (i + 0.5) / Grid - 0.5, oy = (j + 0.5) / Grid - 0.5;
                            if (d + nx * ox + ny * oy < 0)
                                ++covered;
                        }
                    const int index = quadrant * 512 + slopeClass * 32 + position;
                    t.masks[index] = mask;
                    t.coverage[index] = static_cast<std::uint8_t>(covered * 255 / (Grid * Grid));
                }
            }
        return t;
    }();
    return tables;
}

std::uint32_t RowMask(const eGML_AAEdge& e) {
    switch (e.flags & 3) {
    case 1:
        return e.topMask;
    case 2:
        return e.bottomMask;
    case 3:
        return e.topMask & e.bottomMask;
    default:
        return AllSamples;
    }
}

int Position(const eGML_AAEdge& e) {
    return static_cast<int>((e.distance >> 22) & 31);
}

} // namespace

const std::uint32_t* eGML_PartialRowMasks() {
    return partialRowMasks;
}
const std::uint32_t* eGML_EdgeMasks() {
    return Tables().masks;
}
const std::uint8_t* eGML_EdgeCoverage() {
    return Tables().coverage;
}

void eGML_AntiAliasFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                        std::uint32_t stride, std::uint16_t colour, std::uint8_t alpha) {
    const EdgeTables& tables = Tables();
    eGML_LibraryScratch& scratch = eGML_Scratch();
    const std::int64_t x1 = bitmap.clip.x1, y1 = bitmap.clip.y1;
    if (count == 0 || y1 < 0 || x1 < 0)
        return;
    // One bucket per row of the bitmap (and one for an edge starting on the row below
    // the last): a tall bitmap gets as many as it needs.
    const std::size_t bucketCount = std::size_t{bitmap.height} + 2;
    eGML_AAEdge** buckets = scratch.aaBuckets.Reserve(bucketCount);
    eGML_AAEdge* edges = scratch.aaEdges.Reserve(count);
    if (buckets == nullptr || edges == nullptr)
        return;
    std::fill_n(buckets, bucketCount, nullptr);

    const std::int64_t xLimit =
        static_cast<std::int64_t>((static_cast<float>(x1) + 0.99f) * 65536.0f);
    auto read = [&](std::uint32_t i) {
        eGML_Vector2 p;
        std::memcpy(&p, static_cast<const std::uint8_t*>(points) + std::size_t(i) * stride, 8);
        return p;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const eGML_Vector2 p = read(i);
        if (p.x < 0 || p.x > (x1 + 1) << 16) {
            eGML_DebugPrint("\n\n       ILLEGAL X %d %d\n\n", p.x >> 16, static_cast<int>(i));
            return;
        }
        if (p.y < 0 || p.y > (y1 + 1) << 16) {
            eGML_DebugPrint("\n\n       ILLEGAL Y %d\n\n", p.y >> 16);
            return;
        }
    }

    std::uint32_t edgeCount = 0;
    std::int64_t minTop = std::numeric_limits<std::int64_t>::max();
    eGML_Vector2 prev = read(count - 1);
    prev.x = static_cast<eGML_Fixed>(std::min<std::int64_t>(prev.x, xLimit));
    for (std::uint32_t i = 0; i < count; ++i) {
        eGML_Vector2 cur = read(i);
        cur.x = static_cast<eGML_Fixed>(std::min<std::int64_t>(cur.x, xLimit));
        if (cur.x == prev.x && cur.y == prev.y)
            continue;
        const bool prevUpper = prev.y <= cur.y;
        const std::int64_t xu = prevUpper ? prev.x : cur.x, yu = prevUpper ? prev.y : cur.y;
        const std::int64_t xl = prevUpper ? cur.x : prev.x, yl = prevUpper ? cur.y : prev.y;
        prev = cur;
        const std::int64_t dx = xl - xu, dy = yl - yu;
        eGML_AAEdge& e = edges[edgeCount++];
        e.topRow = static_cast<std::int32_t>(yu >> 16);
        e.bottomRow = static_cast<std::int32_t>(yl >> 16);
        e.lowerX = xl;
        const std::int64_t length =
            eGML_VectorLength(static_cast<eGML_Fixed>(dx), static_cast<eGML_Fixed>(dy));
        std::int64_t d = (length * 52428) >> 16;
        if (d == 0)
            d = length;
        std::int64_t nx = 0, ny = One;
        if (d != 0) {
            nx = -(dy * One) / d;
            ny = (dx * One) / d;
        }
        e.topMask = partialRowMasks[(yu >> 12) & 15];
        e.bottomMask = partialRowMasks[(yl >> 12) & 15] ^ AllSamples;
        if (e.topRow == e.bottomRow) {
            e.flags = 3;
            e.stepX = xu > xl ? -One : One;
            e.exitX = 0;
            e.firstColumn = static_cast<std::int32_t>(std::min(xu, xl) >> 16);
            e.lastColumn = static_cast<std::int32_t>(std::max(xu, xl) >> 16);
        } else {
            e.flags = 1;
            e.stepX = (dx * One) / dy;
            e.exitX = xu + (((One - (yu & 0xFFFF)) * e.stepX) >> 16);
            const std::int32_t startColumn = static_cast<std::int32_t>(xu >> 16);
            const std::int32_t exitColumn = static_cast<std::int32_t>(e.exitX >> 16);
            e.firstColumn = e.stepX <= 0 ? exitColumn : startColumn;
            e.lastColumn = e.stepX <= 0 ? startColumn : exitColumn;
        }
        if (e.firstColumn < 0) {
            eGML_DebugPrint(" xsleft \n ");
            e.firstColumn = 0;
        }
        if (e.lastColumn < 0) {
            eGML_DebugPrint(" xsright \n ");
            e.lastColumn = 0;
        }
        e.distance = (((((std::int64_t{e.firstColumn} << 16) - xu + 0x8000) * nx) >> 16) +
                      ((((std::int64_t{e.topRow} << 16) - yu + 0x8000) * ny) >> 16) + One)
                     << 10;
        e.stepColumn = nx << 10;
        e.stepRow = ny << 10;
        const std::int64_t anx = std::llabs(nx), any = std::llabs(ny);
        const int quadrant = ny < 0 ? (anx <= any ? 0 : 1) : (anx <= any ? 2 : 3);
        const int slopeClass =
            static_cast<int>(std::min<std::int64_t>(std::min(anx, any) >> 12, 15));
        e.maskBase = quadrant * 512 + slopeClass * 32;
        e.nextActive = nullptr;
        const std::size_t bucket =
            std::min<std::size_t>(static_cast<std::size_t>(e.topRow), bucketCount - 1);
        e.nextInBucket = buckets[bucket];
        buckets[bucket] = &e;
        minTop = std::min<std::int64_t>(minTop, e.topRow);
    }
    auto clearBuckets = [&] { std::fill_n(buckets, bucketCount, nullptr); };
    if (edgeCount == 0 || minTop > y1) {
        eGML_DebugPrint("\n\n           ystart>iMaxY\n\n");
        clearBuckets();
        return;
    }
    if (edgeCount < 3) {
        eGML_DebugPrint("\n\n           curedge<3\n\n");
        clearBuckets();
        return;
    }

    const std::uint8_t* samplesToAlpha = eGML_CoverageTable();
    eGML_AAEdge* active = nullptr;
    auto insertActive = [&](eGML_AAEdge* e) {
        eGML_AAEdge** link = &active;
        while (*link != nullptr && (*link)->firstColumn <= e->firstColumn)
            link = &(*link)->nextActive;
        e->nextActive = *link;
        *link = e;
    };
    eGML_AAEdge* covering[64];
    for (std::int64_t row = minTop; row <= y1; ++row) {
        for (eGML_AAEdge* e = buckets[row]; e != nullptr;) {
            eGML_AAEdge* next = e->nextInBucket;
            insertActive(e);
            e = next;
        }
        buckets[row] = nullptr;
        if (active == nullptr)
            continue;

        std::uint16_t* line = bitmap.Row(static_cast<std::int32_t>(row));
        auto paint = [&](std::int64_t x, std::uint32_t coverage) {
            if (x < 0 || x > x1)
                return;
            if (alpha <= 254)
                coverage = (alpha * coverage) >> 8;
            line[x] = eGML_Blend565(line[x], colour, coverage);
        };
        std::uint32_t inside = 0, previous = 0;
        std::int64_t x = active->firstColumn;
        eGML_AAEdge* pending = active;
        std::size_t coveringCount = 0;
        while (pending != nullptr || coveringCount > 0) {
            if (coveringCount == 0) {
                const std::int64_t to = std::min<std::int64_t>(pending->firstColumn, x1 + 1);
                if (inside != 0)
                    for (; x < to; ++x) {
                        if (alpha == 255)
                            line[x] = colour;
                        else
                            line[x] = eGML_Blend565(line[x], colour, alpha);
                    }
                x = std::max<std::int64_t>(x, pending->firstColumn);
            }
            while (pending != nullptr && pending->firstColumn <= x && coveringCount < 64) {
                covering[coveringCount++] = pending;
                pending = pending->nextActive;
            }
            std::uint32_t coverage;
            if (coveringCount == 1 && (covering[0]->flags & 4) == 0) {
                eGML_AAEdge& e = *covering[0];
                int position = Position(e);
                if (previous != 0)
                    position = (-position) & 31;
                coverage = tables.coverage[e.maskBase + position];
                if (x == e.lastColumn)
                    inside ^= RowMask(e);
                e.distance += e.stepColumn;
            } else {
                std::uint32_t combined = 0;
                for (std::size_t k = 0; k < coveringCount; ++k) {
                    eGML_AAEdge& e = *covering[k];
                    std::uint32_t mask = tables.masks[e.maskBase + Position(e)];
                    if (e.flags & 1)
                        mask &= e.topMask;
                    if (e.flags & 2)
                        mask &= e.bottomMask;
                    combined ^= mask;
                    if (x == e.lastColumn)
                        inside ^= RowMask(e);
                    e.distance += e.stepColumn;
                    if (coveringCount > 1)
                        e.flags |= 4;
                }
                coverage = samplesToAlpha[std::popcount((combined ^ previous) & AllSamples)];
            }
            paint(x, coverage);
            previous = inside;
            std::size_t kept = 0;
            for (std::size_t k = 0; k < coveringCount; ++k)
                if (covering[k]->lastColumn > x)
                    covering[kept++] = covering[k];
            coveringCount = kept;
            ++x;
        }

        // Advance the edges to the next row.
        eGML_AAEdge** link = &active;
        eGML_AAEdge* moved = nullptr;
        while (*link != nullptr) {
            eGML_AAEdge& e = **link;
            if (e.bottomRow <= row) {
                *link = e.nextActive;
                continue;
            }
            std::int32_t newExit;
            e.flags &= ~std::uint32_t{7};
            if (e.bottomRow == row + 1) {
                e.flags = 2;
                newExit = static_cast<std::int32_t>(e.lowerX >> 16);
            } else {
                e.exitX += e.stepX;
                newExit = static_cast<std::int32_t>(e.exitX >> 16);
            }
            if (newExit < 0) {
                eGML_DebugPrint("xsend (3)< 0");
                newExit = 0;
            }
            const std::int32_t oldFirst = e.firstColumn, oldLast = e.lastColumn;
            if (e.stepX <= 0) {
                e.firstColumn = newExit;
                e.lastColumn = oldFirst;
                e.distance += e.stepRow - (std::int64_t{oldLast} - newExit + 1) * e.stepColumn;
            } else {
                e.firstColumn = oldLast;
                e.lastColumn = newExit;
                e.distance += e.stepRow - e.stepColumn;
            }
            if (e.lastColumn < e.firstColumn)
                std::swap(e.firstColumn, e.lastColumn);
            *link = e.nextActive;
            e.nextActive = moved;
            moved = &e;
        }
        active = nullptr;
        while (moved != nullptr) {
            eGML_AAEdge* next = moved->nextActive;
            insertActive(moved);
            moved = next;
        }
        if (active == nullptr) {
            bool more = false;
            for (std::int64_t r = row + 1; r <= y1 && !more; ++r)
                more = buckets[r] != nullptr;
            if (!more)
                break;
        }
    }
    clearBuckets();
}
