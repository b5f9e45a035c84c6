#pragma once
// The pan preview of the map window: while the map is scrolled and the real drawing is
// prepared, a worker thread shows the last map image shifted by the offset, with the
// uncovered part in the background colour.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/WorkerThread.h"
#include "maprender/StageRequest.h"

#include <atomic>
#include <cstdint>

class MapViewTransform;

class MapPanPreview {
public:
    static constexpr int Priority = 2; // above normal

    MapPanPreview(HWND window, MapViewTransform& view) : window_(window), view_(view) {}
    ~MapPanPreview();
    MapPanPreview(const MapPanPreview&) = delete;
    MapPanPreview& operator=(const MapPanPreview&) = delete;

    void SetRequestHandler(StageRequestHandler handler) { request_ = std::move(handler); }
    // Offset in pixels; false when the image or the thread cannot be had.
    bool Start(POINT offset);
    // Waits for the worker and gives the window's device context back.
    void Stop();
    bool IsRunning() const { return running_.load() != 0; }
    MapViewTransform& View() const { return view_; }

private:
    static DWORD Worker(LPVOID self);
    void Run();

    HWND window_;
    MapViewTransform& view_;
    StageRequestHandler request_;
    // Worker data.
    std::atomic<std::uint8_t> running_{0};
    HDC targetDc_ = nullptr;
    DibSurfacePtr image_;
    POINT offset_{};
    COLORREF background_ = 0;
    WorkerThread thread_;
    bool started_ = false;
};
