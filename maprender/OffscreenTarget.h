#pragma once
// The fixed-size surface an off-screen map window paints into, and the depth of the
// picture it hands out (below 1: the surface's own).

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"

#include <cstdint>

struct OffscreenTarget {
    DibSurfacePtr surface;
    std::int32_t bitsPerPixel = 0;
};
