#pragma once
// Device contexts on the screen surface, for the window layer's GetDC and ReleaseDC.

#include "platform/gdi/Gdi.h"

namespace platform::gdi {

// A DC that draws on the screen; DeleteDC ends it.
HDC CreateScreenDC();

} // namespace platform::gdi
