// SetROP2, and the inverted one-pixel polylines of R2_NOT, stepped from end to end
// (Bresenham).

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/InvertedLines.h"

#include <cstdlib>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiState;

namespace {
using Lock = std::lock_guard<std::mutex>;
} // namespace

int SetROP2(HDC dc, int mode) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    // Failure answers 0, which is no valid mode since R2_BLACK is 1, and leaves the DC's mode
    // alone.
    if (!context || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    const int previous = context->drawMode;
    context->drawMode = mode;
    return previous;
}

int GetROP2(HDC dc) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    return context ? context->drawMode : 0;
}

void platform::gdi::InvertPolyline(GdiBitmap& bitmap, POINT origin, const POINT* points, int count,
                                   const ClipArea& visible) {
    // Inverting also sets the bits above the colour, which the mask removes: with 0x7FFF, 0x7C00
    // becomes 0x03FF.
    const std::uint32_t mask = bitmap.ColorMask();
    for (int i = 0; i + 1 < count; ++i) {
        int x = points[i].x + origin.x;
        int y = points[i].y + origin.y;
        const int x1 = points[i + 1].x + origin.x;
        const int y1 = points[i + 1].y + origin.y;
        const int dx = std::abs(x1 - x);
        const int dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1;
        const int sy = y < y1 ? 1 : -1;
        int error = dx + dy;
        // The end point is left out, so a corner shared by two segments is inverted once, not
        // twice and thereby restored. The polyline's last point stays untouched. From (0,0) to
        // (4,2), error starts at 2 and the pixels are (0,0), (1,1), (2,1) and (3,2).
        while (x != x1 || y != y1) {
            // Clipping skips pixels but not steps, so the visible part follows the same path as
            // the unclipped line.
            if (bitmap.Contains(x, y) && visible.Contains(x, y))
                bitmap.Set(x, y, ~bitmap.Get(x, y) & mask);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
}
