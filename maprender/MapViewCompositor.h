#pragma once
// The map window's animated feedback: owns the three animation stages (pan slide, zoom,
// pen drag), relays the window's and the draw target's requests to them through its
// events, and answers their background requests with a copy of the current map image on
// a surface filled with the map's background colour.
//
// Everything runs on the map window's thread.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/ConnectionList.h"
#include "framework/core/Event.h"
#include "framework/geo/GeoRect.h"
#include "maprender/IMapAnimationStages.h"
#include "maprender/MapBackgroundRequest.h"
#include "maprender/MapViewParameters.h"
#include "platform/user/User.h"

#include <cstdint>
#include <memory>

class MapViewTransform;

class MapViewCompositor {
public:
    // Reads the client rectangle and makes the background surface of its size; makes the
    // stages with makeStages (none when it is null) and connects them to the events.
    MapViewCompositor(HWND window, MapViewTransform* view, HCURSOR dragCursor, std::uint8_t repaint,
                      MapAnimationStagesFactory makeStages);
    // Disconnects from the stages, destroys them, then releases the surface and the
    // parameters.
    ~MapViewCompositor();
    MapViewCompositor(const MapViewCompositor&) = delete;
    MapViewCompositor& operator=(const MapViewCompositor&) = delete;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Relays: each fires the event of the same purpose.
    void StartDrag(const POINT& point);
    void StartZoomAnimation();
    void StopZoomAnimation();
    void StartPanAnimation(const POINT& offset);
    void StopPanAnimation();
    void SetZoomTargetRect(const GeoRect& rect);

    // Holds the parameters and fills the background with their background colour.
    void SetViewParameters(const MapViewParametersPtr& params);
    // The stages' background request: refills the surface when the client size or the
    // background colour changed, copies the map image into it and answers its DC and the
    // colour.
    void ProvideBackground(MapBackgroundRequest request);

    vexo::Event<const POINT*>* DragStart() const { return dragStart_; }
    vexo::Event<void>* ZoomAnimationStart() const { return zoomAnimationStart_; }
    vexo::Event<void>* ZoomAnimationStop() const { return zoomAnimationStop_; }
    vexo::Event<const POINT*>* PanAnimationStart() const { return panAnimationStart_; }
    vexo::Event<void>* PanAnimationStop() const { return panAnimationStop_; }
    vexo::Event<const GeoRect*>* ZoomTargetRect() const { return zoomTargetRect_; }

    const DibSurfacePtr& GetBackgroundSurface() const { return background_; }
    COLORREF GetBackgroundColor() const { return backgroundColour_; }

private:
    void MakeBackground();
    void FillBackground();

    vexo::ConnectionList connections_;
    vexo::Event<const POINT*>* dragStart_ = nullptr;
    vexo::Event<void>* zoomAnimationStart_ = nullptr;
    vexo::Event<void>* zoomAnimationStop_ = nullptr;
    vexo::Event<const POINT*>* panAnimationStart_ = nullptr;
    vexo::Event<void>* panAnimationStop_ = nullptr;
    vexo::Event<const GeoRect*>* zoomTargetRect_ = nullptr;
    HWND window_;
    MapViewParametersPtr params_;
    MapViewTransform* view_;
    HCURSOR dragCursor_;
    std::uint8_t repaint_;
    std::unique_ptr<IMapAnimationStages> stages_;
    RECT clientRect_{};
    DibSurfacePtr background_;
    COLORREF backgroundColour_ = 0;
};
