#pragma once
// The zoom preview of the map window: while the real drawing is prepared, the last map
// image is drawn on a worker thread into a rectangle that moves in quarter steps from the
// image's own rectangle toward the target rectangle, at most five frames, each with the
// parent's overlay on top. The target itself is left to the real drawing.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/WorkerThread.h"
#include "framework/geo/GeoRect.h"
#include "maprender/StageRequest.h"

#include <atomic>
#include <cstdint>

class MapViewTransform;

class MapZoomer {
public:
    static constexpr int MaxFrames = 5;
    static constexpr int Priority = 2; // above normal

    MapZoomer(HWND window, MapViewTransform& view);
    ~MapZoomer();
    MapZoomer(const MapZoomer&) = delete;
    MapZoomer& operator=(const MapZoomer&) = delete;

    void SetRequestHandler(StageRequestHandler handler) { request_ = std::move(handler); }
    // In map coordinates, as the view gives them.
    void SetTarget(const GeoRect& rect) { target_ = rect; }
    // False when the image or the thread cannot be had; the zoomer then stays idle.
    bool Start();
    // Waits for the worker and gives the window's device context back.
    void Stop();
    bool IsRunning() const { return running_.load() != 0; }
    // The target of the last start in window pixels, normalised.
    const RECT& TargetPixels() const { return targetPixels_; }

private:
    static DWORD Worker(LPVOID self);
    void Run();

    HWND window_;
    MapViewTransform& view_;
    StageRequestHandler request_;
    GeoRect target_{0, 0, 0, 0};
    // Worker data.
    std::atomic<std::uint8_t> running_{0};
    HDC targetDc_ = nullptr;
    DibSurfacePtr image_;
    RECT targetPixels_{};
    COLORREF background_ = 0;
    StageOverlay overlay_ = nullptr;
    WorkerThread thread_;
    bool started_ = false;
};
