#pragma once
// The clipping of a label's line in a tilted view: each segment is clipped where it reaches
// behind the viewer; kept parts join into runs, and a dropped segment starts a new run.

#include "navlib/geometry/ScreenPoint.h"

#include <cstdint>
#include <vector>

class MapProjection;

// Appends to out (emptied first) the start of every kept segment unless the previous one
// was kept too, then its end unless it equals the start.
void ClipLabelSegments(const MapProjection& projection, const ScreenPoint* points,
                       std::uint32_t count, std::vector<ScreenPoint>& out);
