#pragma once
// What one map window's drawing keeps from one paint to the next: the change code, the
// draw target's off-screen surface, the view snapshot of the last drawing, the polyline
// batcher, the background colour and the perspective camera. The view parameters own it.

#include "extcomp/egml/comps/egml/code/PolylineBatcher.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "framework/geo/GeoPoint.h"
#include "framework/geo/GeoRect.h"
#include "maprender/MapProjection.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>

struct MapRenderRecord {
    // The view as the last drawing saw it.
    struct ViewSnapshot {
        float scale = 0.0f;
        float heading = 0.0f;
        std::int32_t tilt = 0;
        GeoPoint center{0, 0};
        RECT visible{};
        std::array<GeoPoint, 4> corners{};
    };

    // A new drawing starts from nothing: every part of the view counts as changed.
    static constexpr std::uint32_t kInitialChangeCode = 3;
    static constexpr COLORREF kDefaultBackground = 0xFFFFFF;

    std::uint32_t changeCode = kInitialChangeCode;
    DibSurfacePtr surface;
    ViewSnapshot view;
    std::shared_ptr<MapProjection> projection;
    GeoRect rect{0, 0, 0, 0};
    POINT panOffset{0, 0}; // hundredths of a pixel
    HGDIOBJ savedClip = nullptr;
    PolylineBatcher batcher;
    COLORREF background = kDefaultBackground;
    std::uint8_t flag = 1;
    // The perspective camera: a 3 x 3 matrix and a vector in 16.16 fixed point.
    std::array<std::int32_t, 9> matrix{};
    std::array<std::int32_t, 3> vector{};
};
