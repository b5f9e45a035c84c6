#pragma once
// Records and entry points of the RGB565 polygon fills, shared by the polygon, line and
// dot drawing.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>

class eGML_Bitmap565;

// An edge of the plain fill that crosses at least one scan line, upper end first.
struct eGML_PlainEdge {
    std::int64_t upperX, upperY, lowerX, lowerY;
    std::int64_t dx, dy;
    std::int64_t currentX;
    std::int64_t firstLine;
    std::int64_t slope;
    std::int64_t drawX;
    std::uint8_t direction; // 1: the outline runs upwards along the edge
};

// A top vertex where two edges of opposite directions meet.
struct eGML_ChainStart {
    std::int64_t key; // the vertex's scan line
    std::uint32_t first;
    std::uint32_t second;
};

// An edge being scanned, with the last scan line it serves.
struct eGML_ActiveNode {
    std::uint32_t edge;
    std::int64_t lastLine;
};

// An edge of the anti-aliased fill.
struct eGML_AAEdge {
    std::int32_t topRow;
    std::int32_t bottomRow;
    std::int64_t lowerX;
    std::int32_t maskBase;
    std::int64_t distance; // 6.26 at the current pixel
    std::int64_t stepColumn;
    std::int64_t stepRow;
    std::int64_t stepX; // 16.16 per row
    std::int64_t exitX;
    std::int32_t firstColumn;
    std::int32_t lastColumn;
    eGML_AAEdge* nextInBucket;
    eGML_AAEdge* nextActive;
    std::uint32_t topMask;
    std::uint32_t bottomMask;
    std::uint32_t flags; // 1 top-row mask, 2 bottom-row mask, 4 shared a pixel this row
};

// Receives the spans of a scan fill: pixels from..to (inclusive) of a row, inside the
// bitmap.
using eGML_SpanWriter = void (*)(void* context, std::int32_t row, std::int32_t from,
                                 std::int32_t to);
// The scan conversion of the plain fill, handing each span to the writer.
void eGML_ScanFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                   std::uint32_t stride, eGML_SpanWriter writer, void* context);
// Textured fill with the texture and frame of the render states.
void eGML_TexturedFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                       std::uint32_t stride);

// Even-odd scan fill of a polygon given clipped to the bitmap.
void eGML_PlainFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                    std::uint32_t stride, std::uint16_t colour, std::uint8_t alpha);
// Anti-aliased fill with 30 samples per pixel.
void eGML_AntiAliasFill(eGML_Bitmap565& bitmap, const void* points, std::uint32_t count,
                        std::uint32_t stride, std::uint16_t colour, std::uint8_t alpha);

// The 30-sample tables of the anti-aliased fill.
const std::uint32_t* eGML_PartialRowMasks(); // 16 entries
const std::uint32_t* eGML_EdgeMasks();       // 2048 entries
const std::uint8_t* eGML_EdgeCoverage();     // 2048 entries
