// Rectangle regions and the clip region of a device context.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiRegion.h"
#include "platform/gdi/detail/GdiState.h"

#include <algorithm>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiRegion;
using platform::gdi::GdiState;

namespace platform::gdi {

RECT GdiRegion::Intersect(const RECT& a, const RECT& b) {
    const RECT box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    return IsEmpty(box) ? RECT{0, 0, 0, 0} : box;
}

} // namespace platform::gdi

namespace {

RECT Normalised(RECT box) {
    if (box.left > box.right)
        std::swap(box.left, box.right);
    if (box.top > box.bottom)
        std::swap(box.top, box.bottom);
    return GdiRegion::IsEmpty(box) ? RECT{0, 0, 0, 0} : box;
}

int TypeOf(const RECT& box) {
    return GdiRegion::IsEmpty(box) ? NULLREGION : SIMPLEREGION;
}

// The surface of the DC in its own coordinates.
RECT SurfaceBox(const DeviceContext& context) {
    return RECT{-context.origin.x, -context.origin.y, context.bitmap->Width() - context.origin.x,
                context.bitmap->Height() - context.origin.y};
}

RECT ClipBoxOf(const DeviceContext& context) {
    RECT box = SurfaceBox(context);
    if (context.hasClip)
        box = GdiRegion::Intersect(box, context.clip);
    if (context.visible.limited) {
        // The bounds of the visible region's rectangles, in the DC's coordinates.
        RECT bounds{0, 0, 0, 0};
        for (const RECT& r : context.visible.rects) {
            const RECT local{r.left - context.origin.x, r.top - context.origin.y,
                             r.right - context.origin.x, r.bottom - context.origin.y};
            bounds = GdiRegion::IsEmpty(bounds)
                         ? local
                         : RECT{std::min(bounds.left, local.left), std::min(bounds.top, local.top),
                                std::max(bounds.right, local.right),
                                std::max(bounds.bottom, local.bottom)};
        }
        box = GdiRegion::Intersect(box, bounds);
    }
    return box;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_shared<GdiRegion>(Normalised(RECT{left, top, right, bottom}));
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    return static_cast<HRGN>(GdiState::Instance().Insert(std::move(region)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto target = FindObject<GdiRegion>(dest);
    auto first = FindObject<GdiRegion>(source1);
    if (!target || !first) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    if (mode == RGN_COPY) {
        target->box = first->box;
        return TypeOf(target->box);
    }
    auto second = FindObject<GdiRegion>(source2);
    if (mode != RGN_AND || !second) {
        SetLastError(second ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return ERROR;
    }
    target->box = GdiRegion::Intersect(first->box, second->box);
    return TypeOf(target->box);
}

int GetRgnBox(HRGN region, LPRECT rect) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto found = FindObject<GdiRegion>(region);
    if (!found || rect == nullptr)
        return ERROR;
    *rect = found->box;
    return TypeOf(found->box);
}

int GetClipRgn(HDC dc, HRGN region) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    auto target = FindObject<GdiRegion>(region);
    if (!context || !target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (!context->hasClip)
        return 0;
    target->box = context->clip;
    return 1;
}

int SelectClipRgn(HDC dc, HRGN region) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    if (region == nullptr) {
        context->hasClip = false;
        context->clip = RECT{0, 0, 0, 0};
        return SIMPLEREGION;
    }
    auto found = FindObject<GdiRegion>(region);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    context->hasClip = true;
    context->clip = found->box;
    return TypeOf(ClipBoxOf(*context));
}

int GetClipBox(HDC dc, LPRECT rect) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context || rect == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    *rect = ClipBoxOf(*context);
    return TypeOf(*rect);
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context || rect == nullptr)
        return FALSE;
    const RECT inside = GdiRegion::Intersect(ClipBoxOf(*context), Normalised(*rect));
    if (GdiRegion::IsEmpty(inside))
        return FALSE;
    const RECT onSurface{inside.left + context->origin.x, inside.top + context->origin.y,
                         inside.right + context->origin.x, inside.bottom + context->origin.y};
    return context->visible.Within(onSurface).empty() ? FALSE : TRUE;
}
