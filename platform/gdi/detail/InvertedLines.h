#pragma once
// The lines of the R2_NOT drawing mode.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/detail/ClipArea.h"
#include "platform/gdi/detail/GdiBitmap.h"

namespace platform::gdi {

// Inverts the pixels of the polyline (moved by origin), one pixel wide, each segment
// without its last pixel; pixels outside the bitmap or the visible area are skipped.
void InvertPolyline(GdiBitmap& bitmap, POINT origin, const POINT* points, int count,
                    const ClipArea& visible = ClipArea{});

} // namespace platform::gdi
