#pragma once
// What one map window's drawing keeps from one paint to the next: the change code, the
// draw target's off-screen surface, the view snapshot of the last drawing, the polyline
// batcher, the label renderer with its labels, the background colour and the perspective
// camera. The view parameters own it.

#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "maprender/LabelLayer.h"
#include "maprender/LabelRenderer.h"
#include "maprender/MapProjection.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>

struct MapRenderRecord {
    // A new drawing starts from nothing: every part of the view counts as changed.
    static constexpr std::int32_t kInitialChangeCode = 3;
    static constexpr COLORREF kDefaultBackground = 0xFFFFFF;

    std::int32_t changeCode = kInitialChangeCode;
    DibSurfacePtr surface;
    // The view as the previous drawing saw it; an all-zero snapshotRect means none yet.
    float snapshotScale = 0.0f;
    float snapshotHeading = 0.0f;
    std::int32_t snapshotTilt = 0;
    GeoPoint snapshotCenter{0, 0};
    RECT snapshotRect{};
    // The map points of the client rectangle's corners: top left, top right, bottom
    // right, bottom left.
    std::array<GeoPoint, 4> snapshotCorners{};
    std::shared_ptr<MapProjection> projectionClone;
    RECT fullRect{};
    POINT panOffset{0, 0}; // hundredths of a pixel
    HGDIOBJ savedClipRegion = nullptr;
    // The names placed by the paints, kept, moved or cleared from one paint to the next.
    LabelRenderer labelRenderer;
    LabelLayer labels{labelRenderer};
    PolylineBatcher batcher;
    COLORREF backgroundColour = kDefaultBackground;
    // Set while a listener that wants pan notifications is connected.
    std::uint8_t panNotify = 1;
    // The perspective camera: a 3 x 3 matrix and a position in 16.16 fixed point.
    std::array<std::int32_t, 9> perspectiveMatrix{};
    std::array<std::int32_t, 3> cameraPosition{};
};
