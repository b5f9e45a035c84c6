#pragma once
// The pixel loops behind BitBlt, StretchBlt, PatBlt and FillRect: ternary raster
// operations on raw pixels of the destination's format, after converting the source as
// the device does between colour and monochrome bitmaps.

#include "platform/WinTypes.h"
#include "platform/gdi/detail/GdiBitmap.h"

#include <cstdint>
#include <memory>

namespace platform::gdi {

struct RasterTarget {
    std::shared_ptr<GdiBitmap> bitmap;
    COLORREF textColour;       // monochrome source 0 bits become this colour
    COLORREF backgroundColour; // monochrome source 1 bits become this colour
};

struct RasterSource {
    std::shared_ptr<GdiBitmap> bitmap;
    COLORREF backgroundColour; // colour pixels equal to it become 1 on a monochrome target
};

bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);
// The result of the raster operation's truth table (bits 16-23 of rop) applied bit by bit.
std::uint32_t ApplyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);

// Draws the source rectangle scaled onto the destination rectangle (equal sizes copy
// pixel for pixel). source is null for operations without a source; pattern is the
// brush colour in the destination's format. With a clip (the destination's pixels) only the
// destination pixels inside it are drawn, the scaling kept.
void StretchRaster(const RasterTarget& target, int x, int y, int width, int height,
                   const RasterSource* source, int sourceX, int sourceY, int sourceWidth,
                   int sourceHeight, std::uint32_t pattern, DWORD rop, const RECT* clip = nullptr);

// Unscaled: where the monochrome mask's pixel is 1 the foreground operation draws, where it
// is 0 the background one (both full raster-op codes).
void MaskRaster(const RasterTarget& target, int x, int y, int width, int height,
                const RasterSource* source, int sourceX, int sourceY, const GdiBitmap& mask,
                int maskX, int maskY, std::uint32_t pattern, DWORD foreground, DWORD background);

} // namespace platform::gdi
