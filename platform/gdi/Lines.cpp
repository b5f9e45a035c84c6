// SetROP2 and Polyline: one-pixel lines stepped from end to end (Bresenham).

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiState.h"

#include <cstdlib>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiState;

namespace {

using Lock = std::lock_guard<std::mutex>;

void Plot(GdiBitmap& bitmap, int x, int y, int mode, std::uint32_t black, std::uint32_t white) {
    if (!bitmap.Contains(x, y))
        return;
    switch (mode) {
    case R2_NOT:
        bitmap.Set(x, y, ~bitmap.Get(x, y) & bitmap.ColorMask());
        break;
    case R2_WHITE:
        bitmap.Set(x, y, white);
        break;
    default: // R2_BLACK and R2_COPYPEN with the black pen
        bitmap.Set(x, y, black);
        break;
    }
}

} // namespace

int SetROP2(HDC dc, int mode) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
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

BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (points == nullptr || count < 2)
        return FALSE;
    std::shared_ptr<GdiBitmap> bitmap;
    POINT origin{};
    int mode = R2_COPYPEN;
    {
        Lock lock(GdiState::Instance().Mutex());
        auto context = FindObject<DeviceContext>(dc);
        if (!context)
            return FALSE;
        bitmap = context->bitmap;
        origin = context->origin;
        mode = context->drawMode;
    }
    const std::uint32_t black = bitmap->FromColor(RGB(0, 0, 0));
    const std::uint32_t white = bitmap->FromColor(RGB(255, 255, 255));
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
        while (x != x1 || y != y1) {
            Plot(*bitmap, x, y, mode, black, white);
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
    return TRUE;
}
