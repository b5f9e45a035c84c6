#pragma once
// The three preview stages of one map window behind the compositor's interface: the pan
// preview, the zoom preview and the pen drag, each asking for the map image through the
// one background request event.

#include "maprender/IMapAnimationStages.h"
#include "maprender/MapDragStage.h"
#include "maprender/MapPanPreview.h"
#include "maprender/MapZoomer.h"

#include <memory>

class MapAnimationStages : public IMapAnimationStages {
public:
    MapAnimationStages(HWND window, MapViewTransform& view, HCURSOR dragCursor,
                       std::uint8_t repaint);
    ~MapAnimationStages() override;

    // The factory the map window hands its compositor; none without a view.
    static std::unique_ptr<IMapAnimationStages> Create(HWND window, MapViewTransform* view,
                                                       HCURSOR dragCursor, std::uint8_t repaint);

    void StartDrag(const POINT* point) override;
    void SetZoomTargetRect(const GeoRect* rect) override;
    void StartZoomAnimation() override;
    void StopZoomAnimation() override;
    void StartPanAnimation(const POINT* offset) override;
    void StopPanAnimation() override;
    vexo::Event<MapBackgroundRequest>* BackgroundRequest() override { return request_; }

private:
    void Request(StageRequest& request);

    vexo::Event<MapBackgroundRequest>* request_ = nullptr;
    MapPanPreview pan_;
    MapZoomer zoomer_;
    MapDragStage drag_;
};
