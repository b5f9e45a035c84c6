#pragma once
// What an off-screen map window hands its target paint list: the target's device context
// and its size in pixels.

#include "platform/gdi/Gdi.h"

#include <cstdint>

struct MapTargetPaintArgs {
    HDC* dc;
    std::int32_t width;
    std::int32_t height;
};
