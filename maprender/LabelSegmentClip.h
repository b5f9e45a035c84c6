#pragma once
// The clipping of a label's line: in a tilted view each segment is clipped where it reaches
// behind the viewer (kept parts join into runs, and a dropped segment starts a new run); in
// every view the line is cut to the part inside the picture, so that its name is placed
// where it can be seen.

#include "navlib/geometry/ScreenPoint.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

class MapProjection;

// Appends to out (emptied first) the start of every kept segment unless the previous one
// was kept too, then its end unless it equals the start.
void ClipLabelSegments(const MapProjection& projection, const ScreenPoint* points,
                       std::uint32_t count, std::vector<ScreenPoint>& out);

// The longest run (by the sum of its segments' lengths) of the line's parts inside the view
// (pixels; the points are in 1/100 pixel) into out (emptied first); empty when no part is
// inside. The first run wins ties.
void ClipLabelLineToView(const ScreenPoint* points, std::uint32_t count, const RECT& view,
                         std::vector<ScreenPoint>& out);
