// TransparentImage: a stretched copy that skips the source pixels of one colour.

#include "platform/gdi/Imaging.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiState.h"

#include <algorithm>
#include <memory>
#include <mutex>

using platform::gdi::DeviceContext;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiState;

namespace {

// Draws the scaled source's pixels that are not the key colour into the part of the
// destination rectangle.
void Draw(const GdiBitmap& from, GdiBitmap& to, int x, int y, int width, int height, int sourceX,
          int sourceY, int sourceWidth, int sourceHeight, const RECT& part, std::uint32_t key,
          std::uint32_t mask, bool sameFormat) {
    // The part only limits which pixels are visited. Sampling is measured from x and y, the
    // unclipped corner, so clipping never shifts the picture.
    for (int dy = part.top; dy < part.bottom; ++dy) {
        // Nearest source pixel by the centres, as StretchBlt samples.
        const int sy =
            sourceY + static_cast<int>((2LL * (dy - y) + 1) * sourceHeight / (2LL * height));
        for (int dx = part.left; dx < part.right; ++dx) {
            // Stretching 2 source pixels to 4 gives 2/8, 6/8, 10/8 and 14/8, that is 0, 0, 1, 1;
            // shrinking 4 to 2 picks 1 and 3. The 64-bit factor keeps the products from
            // overflowing an int.
            const int sx =
                sourceX + static_cast<int>((2LL * (dx - x) + 1) * sourceWidth / (2LL * width));
            // A source rectangle may reach beyond its bitmap; the destination pixels it would feed
            // stay as they were.
            if (!from.Contains(sx, sy))
                continue;
            const std::uint32_t raw = from.Get(sx, sy);
            if ((raw & mask) == key)
                continue;
            // Equal formats copy the raw value, spare bits included; otherwise the colour goes
            // through COLORREF and is matched to the destination's format.
            to.Set(dx, dy, sameFormat ? raw : to.FromColor(from.ToColor(raw)));
        }
    }
}

} // namespace

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent) {
    // Mirroring through negative sizes isn't supported, and a zero width or height would make Draw
    // divide by zero.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<GdiBitmap> to;
    std::shared_ptr<GdiBitmap> from;
    POINT origin{0, 0};
    POINT sourceOrigin{0, 0};
    RECT limit{0, 0, 0, 0};
    platform::gdi::ClipArea visible;
    {
        // The lock covers only the lookups. The shared pointers and the copied visible area carry
        // the drawing, which runs after the lock is released.
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        auto target = GdiState::Instance().FindAs<DeviceContext>(dest);
        if (!target) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        to = target->bitmap;
        origin = target->origin;
        limit = {0, 0, to->Width(), to->Height()};
        // The clip rectangle is in the DC's coordinates, so it moves by the origin before it cuts
        // the bitmap's bounds.
        if (target->hasClip)
            limit = {std::max(limit.left, target->clip.left + origin.x),
                     std::max(limit.top, target->clip.top + origin.y),
                     std::min(limit.right, target->clip.right + origin.x),
                     std::min(limit.bottom, target->clip.bottom + origin.y)};
        visible = target->visible;
        // The source handle may be a DC or a bitmap. A bitmap has no origin, so sourceOrigin stays
        // (0, 0) for it.
        if (auto context = GdiState::Instance().FindAs<DeviceContext>(source)) {
            from = context->bitmap;
            sourceOrigin = context->origin;
        } else {
            from = GdiState::Instance().FindAs<GdiBitmap>(source);
        }
        if (!from) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    x += origin.x;
    y += origin.y;
    sourceX += sourceOrigin.x;
    sourceY += sourceOrigin.y;
    const std::uint32_t mask = from->ColorMask();
    // The key is converted to the source's format, so in a 16-bit source all colours that round to
    // the same value are skipped. Masking it matches the masked pixels in Draw.
    const std::uint32_t key = from->FromColor(transparent) & mask;
    const bool sameFormat = from->Format() == to->Format();
    // Without a visible region this yields the limit itself, even if that is empty; Draw's loops
    // then do nothing.
    for (const RECT& part : visible.Within(limit)) {
        const int left = std::max<int>(x, part.left);
        const int top = std::max<int>(y, part.top);
        // The sum is made in 64 bits because x + width could overflow an int; the minimum with the
        // part's edge fits one again.
        const int right = std::min<long long>(static_cast<long long>(x) + width, part.right);
        const int bottom = std::min<long long>(static_cast<long long>(y) + height, part.bottom);
        Draw(*from, *to, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight,
             RECT{left, top, right, bottom}, key, mask, sameFormat);
    }
    return TRUE;
}
