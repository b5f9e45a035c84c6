#pragma once
// The process-wide 32 x 32 drawing surface through which every style bitmap is created
// and every style colour converted, and the colour key of symbols without a mask.
// Style sets hold a reference while they live; the last one gives the surface up.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"

#include <cstdint>

class StyleSurface {
public:
    // A reference to the shared surface, made when none exists; empty when it cannot be
    // made.
    static DibSurfacePtr Acquire();
    // Drops the caller's reference and, when only the process-wide one is left, that too.
    static void Drop(DibSurfacePtr& reference);
    // Whether the process-wide surface exists (tests of the lifetime).
    static bool Exists();

    // The colour red 128, green 128, blue 0 in the surface's pixel format.
    static void SetColourKey(eGML_Screen& screen);
    static std::uint32_t ColourKey();
};
