#pragma once
// The off-screen map window's picture as one packed DIB block: a 40-byte
// BITMAPINFOHEADER (BI_RGB, rows bottom-up), the colour table for 8 bits or fewer, then
// the rows padded to 4 bytes.

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace maprender_detail {

// Copies the bitmap (which must not be selected into a DC) at bitsPerPixel, or at its own
// depth when that is below 1. block stays empty when the copy cannot be made.
void PackBitmap(HBITMAP bitmap, std::int32_t bitsPerPixel, std::vector<std::uint8_t>& block);

// Bytes of one row of a packed bitmap.
constexpr std::uint32_t PackedRowBytes(std::int32_t width, std::int32_t bits) {
    return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

} // namespace maprender_detail
