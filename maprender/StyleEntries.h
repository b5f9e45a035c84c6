#pragma once
// The compiled entries of a draw style set's tables, one per styled object type code.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/StyleBitmap.h"
#include "platform/gdi/LogFont.h"

#include <cstdint>

struct LineStyleEntry {
    std::uint8_t secondLine = 0; // Width2 is not 0
    std::uint16_t code = 0xFFFF;
    std::int16_t Width1 = 0;
    std::uint32_t Colour1 = 0;
    std::int16_t Width2 = 0;
    std::uint32_t Colour2 = 0;
};

struct SymbolEntry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    DibSurfacePtr surface; // the screen image and mask belong to
    StyleBitmapPtr image;
    StyleBitmapPtr mask;
};

struct FontEntry {
    LOGFONTW font{};
    std::uint32_t Colour1 = 0;
    std::uint32_t Colour2 = 0;
};

// The limits of one code: drawn while the scale is below MaxScale, simplified and without
// labels beyond DetailScale.
struct ScaleLimits {
    float MaxScale = 0.0f;
    float DetailScale = 0.0f;
};

// What the object filter of a draw takes: limits indexed by type code, and the limits of
// codes at or past the count.
struct ScaleTable {
    const ScaleLimits* entries = nullptr;
    std::uint32_t count = 0;
    ScaleLimits defaults{};
};
