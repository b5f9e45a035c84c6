#pragma once
// A pen: a solid colour and a width in pixels (0 draws one pixel wide), or null (draws
// nothing).

#include "platform/WinTypes.h"
#include "platform/gdi/detail/GdiObject.h"

namespace platform::gdi {

class GdiPen : public GdiObject {
public:
    GdiPen(COLORREF colour, int width, bool null) : colour(colour), width(width), null(null) {}

    const COLORREF colour;
    const int width;
    const bool null;
};

} // namespace platform::gdi
