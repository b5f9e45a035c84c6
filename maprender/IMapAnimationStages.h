#pragma once
// The three animation stages of a map window as the compositor drives them: the pan
// slide, the zoom animation and the pen drag. The stages draw on threads of their own and
// ask for their background through one request event before they start.

#include "framework/core/ConnectionList.h"
#include "framework/core/Event.h"
#include "framework/geo/GeoRect.h"
#include "maprender/MapBackgroundRequest.h"
#include "platform/user/User.h"

#include <cstdint>
#include <memory>

class MapViewTransform;

class IMapAnimationStages {
public:
    virtual ~IMapAnimationStages() = default;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // The drag stage: runs the drag from the pen-down point (pixels).
    virtual void StartDrag(const POINT* point) = 0;
    // The zoom stage: the rectangle the next zoom animation moves to, then start and stop.
    virtual void SetZoomTargetRect(const GeoRect* rect) = 0;
    virtual void StartZoomAnimation() = 0;
    virtual void StopZoomAnimation() = 0;
    // The pan stage: slides the map image by the offset (pixels).
    virtual void StartPanAnimation(const POINT* offset) = 0;
    virtual void StopPanAnimation() = 0;
    // Fired by each stage just before it animates.
    virtual vexo::Event<MapBackgroundRequest>* BackgroundRequest() = 0;

private:
    vexo::ConnectionList connections_;
};

// Makes the stages of a window: (window, its front view, the drag cursor, whether the drag
// stage repaints the window after a drag that moved the view).
using MapAnimationStagesFactory = std::unique_ptr<IMapAnimationStages> (*)(HWND window,
                                                                           MapViewTransform* view,
                                                                           HCURSOR dragCursor,
                                                                           std::uint8_t repaint);
