#pragma once
// The finished picture of an off-screen map window: a packed DIB block {header, colour
// table, rows} and its size in bytes. The block lives only while the event fires.

#include <cstdint>

struct MapPaintArgs {
    const std::uint8_t* block;
    std::uint32_t size;
};
