#pragma once
// What drawing and measuring text need of a DC, taken under the GDI lock: the internals of
// the text functions.

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiFont.h"
#include "platform/gdi/detail/GdiState.h"

#include <memory>
#include <mutex>

namespace platform::gdi {

struct TextTarget {
    std::shared_ptr<GdiBitmap> bitmap;
    std::shared_ptr<GdiFont> font;
    POINT origin{};
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    int backgroundMode = OPAQUE;
    ClipArea visible; // surface coordinates
};

// False for an unknown DC; a DC without a font of its own measures with the default font.
inline bool TakeTextTarget(HDC dc, TextTarget& out) {
    {
        std::lock_guard<std::mutex> lock(GdiState::Instance().Mutex());
        auto context = FindObject<DeviceContext>(dc);
        if (!context)
            return false;
        out.bitmap = context->bitmap;
        out.font = context->font;
        out.origin = context->origin;
        out.textColour = context->textColour;
        out.backgroundColour = context->backgroundColour;
        out.backgroundMode = context->backgroundMode;
        out.visible = context->visible;
    }
    if (!out.font)
        out.font = GdiFont::Default();
    return out.font != nullptr;
}

} // namespace platform::gdi
