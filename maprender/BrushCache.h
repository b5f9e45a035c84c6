#pragma once
// The process-wide cache of solid brushes by colour, for label boxes and styled drawing.

#include "maprender/GdiObjectCache.h"

#include <cstdint>
#include <functional>

struct SolidBrushTraits {
    using Key = COLORREF;
    using Less = std::less<COLORREF>;
    static HGDIOBJ Create(const COLORREF& colour) { return CreateSolidBrush(colour); }
};

class BrushCache {
public:
    static constexpr std::uint32_t Capacity = 6;

    // Made on first use, destroyed at exit.
    static GdiObjectCache<SolidBrushTraits>& Instance();
};
