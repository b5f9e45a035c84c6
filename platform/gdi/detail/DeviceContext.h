#pragma once
// A device context: the surface it draws on (the bitmap selected into a memory DC, or the
// screen), the selected brush and the colours of the blits' colour conversions.

#include "platform/WinTypes.h"
#include "platform/gdi/detail/ClipArea.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiFont.h"
#include "platform/gdi/detail/GdiObject.h"
#include "platform/gdi/detail/GdiPen.h"

#include <memory>

namespace platform::gdi {

class DeviceContext : public GdiObject {
public:
    // A memory DC holds bitmaps selected into it; a surface DC draws on a fixed surface
    // (the screen) and refuses bitmap selection.
    DeviceContext(bool memory, std::shared_ptr<GdiBitmap> surface, std::shared_ptr<GdiBrush> brush)
        : memory(memory), bitmap(std::move(surface)), brush(std::move(brush)) {}

    const bool memory;
    std::shared_ptr<GdiBitmap> bitmap;
    std::shared_ptr<GdiBrush> brush;
    void* bitmapHandle = nullptr; // handle of the selected bitmap, for SelectObject's answer
    void* brushHandle = nullptr;
    std::shared_ptr<GdiPen> pen; // the stock black pen until another is selected
    void* penHandle = nullptr;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    // Where the DC's (0, 0) lies on its surface: a window's DC on the screen starts at the
    // window's top-left corner.
    POINT origin{0, 0};
    int drawMode = R2_COPYPEN;     // how lines combine with the destination (SetROP2)
    std::shared_ptr<GdiFont> font; // null: the stock system font
    void* fontHandle = nullptr;
    int backgroundMode = OPAQUE;
    // The clip rectangle in the DC's coordinates (SelectClipRgn); none clips to the surface.
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};
    // A window's screen DC draws only within its visible region, whatever the clip says.
    ClipArea visible;
};

} // namespace platform::gdi
