#pragma once
// Device contexts on the screen surface, for the window layer's GetDC and ReleaseDC.

#include "platform/gdi/Gdi.h"

namespace platform::gdi {

// A DC that draws on the screen with its (0, 0) at origin; DeleteDC ends it.
HDC CreateScreenDC(POINT origin = POINT{0, 0});

} // namespace platform::gdi
