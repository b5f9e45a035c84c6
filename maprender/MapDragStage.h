#pragma once
// The pen drag of the map window: while the pen moves, the last map image follows it
// (with the parent's overlay on top); when the pen is lifted the view scrolls by the
// share of the window the image moved. Runs its own message loop on the window's thread.
// The loop also ends when the window loses the capture or the thread is asked to quit
// (the quit is posted again for the caller's loop).

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "maprender/StageRequest.h"
#include "platform/user/User.h"

#include <cstdint>

class MapViewTransform;

class MapDragStage {
public:
    MapDragStage(HWND window, MapViewTransform& view, HCURSOR cursor, std::uint8_t invalidate)
        : window_(window), view_(view), cursor_(cursor), invalidate_(invalidate) {}
    ~MapDragStage();
    MapDragStage(const MapDragStage&) = delete;
    MapDragStage& operator=(const MapDragStage&) = delete;

    void SetRequestHandler(StageRequestHandler handler) { request_ = std::move(handler); }
    // Runs the drag from the pen-down point (pixels) until the pen is lifted.
    void Run(POINT start);

private:
    HWND window_;
    MapViewTransform& view_;
    HCURSOR cursor_;
    std::uint8_t invalidate_;
    StageRequestHandler request_;
    POINT offset_{};
    DibSurfacePtr surface_;
    COLORREF background_ = 0;
    HBRUSH brush_ = nullptr;
};
