#pragma once
// Device contexts on the screen surface, for the window layer's GetDC and ReleaseDC.

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {

// A DC that draws on the screen with its (0, 0) at origin; DeleteDC ends it.
HDC CreateScreenDC(POINT origin = POINT{0, 0});
// A window's DC on the screen: its (0, 0) at origin, drawing only inside the rectangles of
// the visible region (screen coordinates); every drawing call keeps to them.
HDC CreateScreenDC(POINT origin, const std::vector<RECT>& visibleRegion);
// A DC like a window's on a surface of its own that nobody sees, for a window that is not on
// the screen: what it draws goes nowhere. DeleteDC ends it with its surface.
HDC CreateOffScreenDC(int width, int height);
// How many times the screen's pixels were written to: a window layer compares the counts
// before and after a DC's use to tell whether it drew.
std::uint64_t ScreenWrites();

} // namespace platform::gdi
