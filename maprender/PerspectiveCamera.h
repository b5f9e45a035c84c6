#pragma once
// The two pieces of a paint that serve the tilted view: the camera of the off-screen
// surface's eGML screen, set up at the start of a paint, and the sky painted above the
// horizon row at the end of it.

#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "maprender/MapProjection.h"
#include "maprender/MapRenderRecord.h"

#include <cstdint>

namespace PerspectiveCamera {
// The viewer distance of a flat view, in pixels.
constexpr std::int32_t kFlatViewerDistance = 200;
} // namespace PerspectiveCamera

// Sets the screen's projection and viewport for the projection's viewport and viewer
// distance, and stores the tilt's rotation matrix and the camera position in the record.
void SetUpPerspectiveCamera(const MapProjection& projection, eGML_Screen& screen,
                            MapRenderRecord& record);
// The sky from the top row down to the horizon row, one line per row, width pixels wide:
// dark to pale blue by day, dark to middle blue at night. Nothing in a flat view.
void PaintSkyGradient(const MapProjection& projection, eGML_Screen& screen, std::int32_t width,
                      bool day);
