// BitBlt, StretchBlt, PatBlt, MaskBlt and FillRect: gather the DCs' state under the GDI lock, then
// run the raster loop on the bitmaps outside it.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/RasterOps.h"

#include <algorithm>
#include <optional>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBrush;
using platform::gdi::GdiState;
using platform::gdi::RasterSource;
using platform::gdi::RasterTarget;

namespace {

struct Operation {
    RasterTarget target;
    std::optional<RasterSource> source;
    std::uint32_t pattern = 0;
    POINT targetOrigin{0, 0};
    POINT sourceOrigin{0, 0};
    bool drawsNothing = false; // a hollow brush with a pattern operation
    bool hasClip = false;
    RECT clip{0, 0, 0, 0}; // in the destination DC's coordinates
};

// Cuts the destination rectangle to the clip rectangle, moving the source with it; false
// when nothing is left. Only unscaled operations are cut.
bool ClipToDestination(const RECT& clip, int& x, int& y, int& width, int& height, int& sourceX,
                       int& sourceY) {
    const int left = std::max(x, static_cast<int>(clip.left));
    const int top = std::max(y, static_cast<int>(clip.top));
    const int right = std::min(x + width, static_cast<int>(clip.right));
    const int bottom = std::min(y + height, static_cast<int>(clip.bottom));
    if (right <= left || bottom <= top)
        return false;
    sourceX += left - x;
    sourceY += top - y;
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
    return true;
}

// The state of both DCs for one operation; false when a needed handle is invalid.
bool Gather(HDC dest, HDC source, DWORD rop, const GdiBrush* brushOverride, Operation& op,
            DWORD otherRop = 0x00AA0029) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto target = FindObject<DeviceContext>(dest);
    if (!target)
        return false;
    op.target = RasterTarget{target->bitmap, target->textColour, target->backgroundColour};
    op.targetOrigin = target->origin;
    op.hasClip = target->hasClip;
    op.clip = target->clip;
    if (platform::gdi::RopUsesSource(rop) || platform::gdi::RopUsesSource(otherRop)) {
        auto from = FindObject<DeviceContext>(source);
        if (!from)
            return false;
        op.source = RasterSource{from->bitmap, from->backgroundColour};
        op.sourceOrigin = from->origin;
    }
    if (platform::gdi::RopUsesPattern(rop) || platform::gdi::RopUsesPattern(otherRop)) {
        const GdiBrush* brush = brushOverride ? brushOverride : target->brush.get();
        op.drawsNothing = brush->hollow;
        op.pattern = target->bitmap->FromColor(brush->colour);
    }
    return true;
}

BOOL Run(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
         int sourceWidth, int sourceHeight, DWORD rop, const GdiBrush* brush = nullptr) {
    Operation op;
    if (!Gather(dest, source, rop, brush, op))
        return FALSE;
    const bool unscaled = !op.source || (width == sourceWidth && height == sourceHeight);
    if (op.hasClip && unscaled && width > 0 && height > 0) {
        if (!ClipToDestination(op.clip, x, y, width, height, sourceX, sourceY))
            return TRUE;
        sourceWidth = width;
        sourceHeight = height;
    }
    if (!op.drawsNothing)
        platform::gdi::StretchRaster(op.target, x + op.targetOrigin.x, y + op.targetOrigin.y, width,
                                     height, op.source ? &*op.source : nullptr,
                                     sourceX + op.sourceOrigin.x, sourceY + op.sourceOrigin.y,
                                     sourceWidth, sourceHeight, op.pattern, rop);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return Run(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    return Run(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
    if (platform::gdi::RopUsesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Run(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
             HBITMAP mask, int maskX, int maskY, DWORD rop4) {
    const DWORD foreground = rop4 & 0x00FFFFFFu;
    if (mask == nullptr)
        return BitBlt(dest, x, y, width, height, source, sourceX, sourceY, foreground);
    const DWORD background = (rop4 >> 8) & 0x00FF0000u;
    std::shared_ptr<platform::gdi::GdiBitmap> maskBitmap;
    {
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        maskBitmap = FindObject<platform::gdi::GdiBitmap>(mask);
    }
    if (!maskBitmap || maskBitmap->Format() != platform::gdi::PixelFormat::Mono) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Operation op;
    if (!Gather(dest, source, foreground, nullptr, op, background))
        return FALSE;
    if (width <= 0 || height <= 0 || op.drawsNothing)
        return TRUE;
    const int startX = x, startY = y;
    if (op.hasClip && !ClipToDestination(op.clip, x, y, width, height, sourceX, sourceY))
        return TRUE;
    maskX += x - startX;
    maskY += y - startY;
    platform::gdi::MaskRaster(op.target, x + op.targetOrigin.x, y + op.targetOrigin.y, width,
                              height, op.source ? &*op.source : nullptr,
                              sourceX + op.sourceOrigin.x, sourceY + op.sourceOrigin.y, *maskBitmap,
                              maskX, maskY, op.pattern, foreground, background);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (rect == nullptr)
        return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1; // an empty rectangle fills nothing
    std::shared_ptr<GdiBrush> fill;
    {
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        fill = FindObject<GdiBrush>(brush);
    }
    if (!fill)
        return 0;
    return Run(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               nullptr, 0, 0, 0, 0, PATCOPY, fill.get());
}
