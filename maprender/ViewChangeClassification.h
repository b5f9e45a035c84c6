#pragma once
// How the view of this paint differs from the view of the previous one, as one change
// code, and the snapshot the next paint compares with. The codes:
//   0 pan by the same amount at all four corners, one pan component 0
//   1 pan without other change          2 rotation only, flat view
//   3 first paint                       4 client rectangle changed
//   5 zoom in, centre and heading kept  6 zoom out, centre and heading kept
//   7 nothing changed                   8 anything else (tilt, rotation with zoom, a move
//                                         while rotated or tilted, or forced)
//   9 pan and zoom together

#include "maprender/MapProjection.h"
#include "maprender/MapRenderRecord.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

namespace ViewChange {
constexpr std::int32_t kPanAligned = 0;
constexpr std::int32_t kPan = 1;
constexpr std::int32_t kRotation = 2;
constexpr std::int32_t kFirstPaint = 3;
constexpr std::int32_t kResized = 4;
constexpr std::int32_t kZoomIn = 5;
constexpr std::int32_t kZoomOut = 6;
constexpr std::int32_t kUnchanged = 7;
constexpr std::int32_t kOther = 8;
constexpr std::int32_t kPanAndZoom = 9;
} // namespace ViewChange

// Compares the projection's view with the record's snapshot; with the record's panNotify
// set, a pan also writes the record's panOffset.
std::int32_t ClassifyViewChange(MapRenderRecord& record, const RECT& clientRect,
                                const MapProjection& projection);
// Stores the projection's view as the record's snapshot (and a new projection clone).
void TakeViewSnapshot(MapRenderRecord& record, const RECT& clientRect,
                      const MapProjection& projection);
