// Device contexts: creation, selection, colours and single pixels.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/ScreenDC.h"
#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiState.h"

#include <algorithm>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiBrush;
using platform::gdi::GdiObject;
using platform::gdi::GdiState;
using platform::gdi::PixelFormat;

namespace {

using Lock = std::lock_guard<std::mutex>;

HDC NewDC(bool memory, std::shared_ptr<GdiBitmap> surface, void* surfaceHandle) {
    GdiState& state = GdiState::Instance();
    void* brushHandle = state.StockHandle(WHITE_BRUSH);
    auto context = std::make_shared<DeviceContext>(memory, std::move(surface),
                                                   state.FindAs<GdiBrush>(brushHandle));
    context->bitmapHandle = surfaceHandle;
    context->brushHandle = brushHandle;
    context->penHandle = state.StockPenHandle(BLACK_PEN);
    context->pen = state.FindAs<platform::gdi::GdiPen>(context->penHandle);
    return static_cast<HDC>(state.Insert(std::move(context)));
}

} // namespace

HDC platform::gdi::CreateScreenDC(POINT origin) {
    Lock lock(GdiState::Instance().Mutex());
    HDC dc = NewDC(false, GdiState::Instance().Screen(), nullptr);
    if (auto context = FindObject<DeviceContext>(dc))
        context->origin = origin;
    return dc;
}

HDC platform::gdi::CreateScreenDC(POINT origin, const std::vector<RECT>& visibleRegion) {
    Lock lock(GdiState::Instance().Mutex());
    HDC dc = NewDC(false, GdiState::Instance().Screen(), nullptr);
    if (auto context = FindObject<DeviceContext>(dc)) {
        context->origin = origin;
        context->visible.limited = true;
        context->visible.rects = visibleRegion;
    }
    return dc;
}

HDC platform::gdi::CreateOffScreenDC(int width, int height) {
    Lock lock(GdiState::Instance().Mutex());
    const auto& screen = GdiState::Instance().Screen();
    return NewDC(false,
                 std::make_shared<GdiBitmap>(std::max(width, 1), std::max(height, 1),
                                             screen->Format(), false, true),
                 nullptr);
}

std::uint64_t platform::gdi::ScreenWrites() {
    Lock lock(GdiState::Instance().Mutex());
    return GdiState::Instance().Screen()->Writes();
}

HDC CreateCompatibleDC(HDC dc) {
    Lock lock(GdiState::Instance().Mutex());
    GdiState& state = GdiState::Instance();
    if (dc != nullptr && !FindObject<DeviceContext>(dc))
        return nullptr;
    return NewDC(true, state.DefaultBitmap(), state.DefaultBitmapHandle());
}

BOOL DeleteDC(HDC dc) {
    std::shared_ptr<GdiObject> removed; // the last reference may go outside the lock
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context)
        return FALSE;
    if (context->memory && context->bitmap->selectedInto == context.get())
        context->bitmap->selectedInto = nullptr;
    removed = GdiState::Instance().Remove(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    std::shared_ptr<GdiObject> found = FindObject<GdiObject>(object);
    if (!context || !found)
        return nullptr;
    if (auto brush = std::dynamic_pointer_cast<GdiBrush>(found)) {
        HGDIOBJ previous = context->brushHandle;
        context->brush = std::move(brush);
        context->brushHandle = object;
        return previous;
    }
    if (auto font = std::dynamic_pointer_cast<platform::gdi::GdiFont>(found)) {
        HGDIOBJ previous = context->fontHandle;
        context->font = std::move(font);
        context->fontHandle = object;
        return previous;
    }
    if (auto pen = std::dynamic_pointer_cast<platform::gdi::GdiPen>(found)) {
        HGDIOBJ previous = context->penHandle;
        context->pen = std::move(pen);
        context->penHandle = object;
        return previous;
    }
    auto bitmap = std::dynamic_pointer_cast<GdiBitmap>(found);
    if (!bitmap || !context->memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bitmap == context->bitmap)
        return object;
    // The shared 1 x 1 default bitmap is the only one several DCs may hold at once.
    if (!bitmap->stock && bitmap->selectedInto != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGDIOBJ previous = context->bitmapHandle;
    if (context->bitmap->selectedInto == context.get())
        context->bitmap->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = context.get();
    context->bitmap = std::move(bitmap);
    context->bitmapHandle = object;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->backgroundColour;
    context->backgroundColour = colour & 0xFFFFFFu;
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    return context ? context->backgroundColour : CLR_INVALID;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->textColour;
    context->textColour = colour & 0xFFFFFFu;
    return previous;
}

COLORREF GetTextColor(HDC dc) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    return context ? context->textColour : CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    std::shared_ptr<GdiBitmap> bitmap;
    {
        Lock lock(GdiState::Instance().Mutex());
        auto context = FindObject<DeviceContext>(dc);
        if (!context)
            return CLR_INVALID;
        bitmap = context->bitmap;
        x += context->origin.x;
        y += context->origin.y;
        if (!context->visible.Contains(x, y))
            return CLR_INVALID;
    }
    if (!bitmap->Contains(x, y))
        return CLR_INVALID;
    return bitmap->ToColor(bitmap->Get(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    std::shared_ptr<GdiBitmap> bitmap;
    {
        Lock lock(GdiState::Instance().Mutex());
        auto context = FindObject<DeviceContext>(dc);
        if (!context)
            return CLR_INVALID;
        bitmap = context->bitmap;
        x += context->origin.x;
        y += context->origin.y;
        if (!context->visible.Contains(x, y))
            return CLR_INVALID;
    }
    if (!bitmap->Contains(x, y))
        return CLR_INVALID;
    const std::uint32_t raw = bitmap->FromColor(colour);
    bitmap->Set(x, y, raw);
    return bitmap->ToColor(raw);
}

int GetDeviceCaps(HDC dc, int index) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    if (!context)
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZRES:
        return context->bitmap->Width();
    case VERTRES:
        return context->bitmap->Height();
    case BITSPIXEL:
        return BitsPerPixel(context->bitmap->Format());
    case PLANES:
        return 1;
    default:
        return 0;
    }
}

void platform::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    Lock lock(GdiState::Instance().Mutex());
    GdiState::Instance().SetScreen(
        std::make_shared<GdiBitmap>(width, height, PixelFormat::Rgb565, false, true));
}

SIZE platform::GetScreenSize() {
    Lock lock(GdiState::Instance().Mutex());
    const auto& screen = GdiState::Instance().Screen();
    return SIZE{screen->Width(), screen->Height()};
}
