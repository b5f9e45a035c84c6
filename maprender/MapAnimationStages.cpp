#include "maprender/MapAnimationStages.h"

#include "framework/core/NullLock.h"

MapAnimationStages::MapAnimationStages(HWND window, MapViewTransform& view, HCURSOR dragCursor,
                                       std::uint8_t repaint)
    : pan_(window, view), zoomer_(window, view), drag_(window, view, dragCursor, repaint) {
    vexo::Event<MapBackgroundRequest>::create(request_);
    auto handler = [this](StageRequest& request) { Request(request); };
    pan_.SetRequestHandler(handler);
    zoomer_.SetRequestHandler(handler);
    drag_.SetRequestHandler(handler);
}

MapAnimationStages::~MapAnimationStages() {
    // The workers end before the event they asked through goes.
    pan_.Stop();
    zoomer_.Stop();
    vexo::Event<MapBackgroundRequest>::destroy(request_);
}

std::unique_ptr<IMapAnimationStages> MapAnimationStages::Create(HWND window, MapViewTransform* view,
                                                                HCURSOR dragCursor,
                                                                std::uint8_t repaint) {
    if (view == nullptr)
        return nullptr;
    return std::make_unique<MapAnimationStages>(window, *view, dragCursor, repaint);
}

void MapAnimationStages::StartDrag(const POINT* point) {
    if (point != nullptr)
        drag_.Run(*point);
}

void MapAnimationStages::SetZoomTargetRect(const GeoRect* rect) {
    if (rect != nullptr)
        zoomer_.SetTarget(*rect);
}

void MapAnimationStages::StartZoomAnimation() {
    zoomer_.Start();
}

void MapAnimationStages::StopZoomAnimation() {
    zoomer_.Stop();
}

void MapAnimationStages::StartPanAnimation(const POINT* offset) {
    if (offset != nullptr)
        pan_.Start(*offset);
}

void MapAnimationStages::StopPanAnimation() {
    pan_.Stop();
}

void MapAnimationStages::Request(StageRequest& request) {
    if (request_ == nullptr)
        return;
    const MapBackgroundRequest asked{&request.client, &request.image, &request.background};
    NullLock none;
    request_->fire(&asked, none);
}
