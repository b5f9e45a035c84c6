// BitBlt, StretchBlt, PatBlt, MaskBlt and FillRect: gather the DCs' state under the GDI lock, then
// run the raster loop on the bitmaps outside it.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/RasterOps.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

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
    RECT clip{0, 0, 0, 0};           // in the destination DC's coordinates
    platform::gdi::ClipArea visible; // the destination's visible region
};

// The parts of the destination DC (its coordinates) that an operation may draw on: the
// visible region's rectangles, each cut to the clip rectangle when there is one.
std::vector<RECT> DrawableParts(const Operation& op) {
    std::vector<RECT> parts;
    const RECT everything{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    for (RECT r : op.visible.Within(everything)) {
        if (op.visible.limited)
            r = RECT{r.left - op.targetOrigin.x, r.top - op.targetOrigin.y,
                     r.right - op.targetOrigin.x, r.bottom - op.targetOrigin.y};
        if (op.hasClip)
            r = RECT{std::max(r.left, op.clip.left), std::max(r.top, op.clip.top),
                     std::min(r.right, op.clip.right), std::min(r.bottom, op.clip.bottom)};
        if (r.right > r.left && r.bottom > r.top)
            parts.push_back(r);
    }
    return parts;
}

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
    op.visible = target->visible;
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
    if (op.drawsNothing)
        return TRUE;
    const bool unscaled = !op.source || (width == sourceWidth && height == sourceHeight);
    if (!op.visible.limited && (!op.hasClip || !unscaled || width <= 0 || height <= 0)) {
        // A scaled operation is not cut to the clip rectangle, only to the visible region.
        platform::gdi::StretchRaster(op.target, x + op.targetOrigin.x, y + op.targetOrigin.y, width,
                                     height, op.source ? &*op.source : nullptr,
                                     sourceX + op.sourceOrigin.x, sourceY + op.sourceOrigin.y,
                                     sourceWidth, sourceHeight, op.pattern, rop);
        return TRUE;
    }
    if (!unscaled) {
        Operation visibleOnly = op;
        visibleOnly.hasClip = false;
        for (const RECT& part : DrawableParts(visibleOnly)) {
            const RECT screen{part.left + op.targetOrigin.x, part.top + op.targetOrigin.y,
                              part.right + op.targetOrigin.x, part.bottom + op.targetOrigin.y};
            platform::gdi::StretchRaster(op.target, x + op.targetOrigin.x, y + op.targetOrigin.y,
                                         width, height, op.source ? &*op.source : nullptr,
                                         sourceX + op.sourceOrigin.x, sourceY + op.sourceOrigin.y,
                                         sourceWidth, sourceHeight, op.pattern, rop, &screen);
        }
        return TRUE;
    }
    if (width <= 0 || height <= 0)
        return TRUE;
    for (const RECT& part : DrawableParts(op)) {
        int partX = x, partY = y, partWidth = width, partHeight = height;
        int partSourceX = sourceX, partSourceY = sourceY;
        if (!ClipToDestination(part, partX, partY, partWidth, partHeight, partSourceX, partSourceY))
            continue;
        platform::gdi::StretchRaster(
            op.target, partX + op.targetOrigin.x, partY + op.targetOrigin.y, partWidth, partHeight,
            op.source ? &*op.source : nullptr, partSourceX + op.sourceOrigin.x,
            partSourceY + op.sourceOrigin.y, partWidth, partHeight, op.pattern, rop);
    }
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
    for (const RECT& part : DrawableParts(op)) {
        int partX = x, partY = y, partWidth = width, partHeight = height;
        int partSourceX = sourceX, partSourceY = sourceY;
        if (!ClipToDestination(part, partX, partY, partWidth, partHeight, partSourceX, partSourceY))
            continue;
        platform::gdi::MaskRaster(op.target, partX + op.targetOrigin.x, partY + op.targetOrigin.y,
                                  partWidth, partHeight, op.source ? &*op.source : nullptr,
                                  partSourceX + op.sourceOrigin.x, partSourceY + op.sourceOrigin.y,
                                  *maskBitmap, maskX + partX - x, maskY + partY - y, op.pattern,
                                  foreground, background);
    }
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
