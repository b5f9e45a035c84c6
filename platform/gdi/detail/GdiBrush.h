#pragma once
// A brush: a solid colour, or hollow (draws nothing).

#include "platform/WinTypes.h"
#include "platform/gdi/detail/GdiObject.h"

namespace platform::gdi {

class GdiBrush : public GdiObject {
public:
    GdiBrush(COLORREF colour, bool hollow) : colour(colour), hollow(hollow) {}

    const COLORREF colour;
    const bool hollow;
};

} // namespace platform::gdi
