#include "maprender/MapViewCompositor.h"

#include "framework/core/NullLock.h"

namespace {

template <class Arg> void Fire(vexo::Event<Arg>* event, const vexo::EventValue<Arg>& argument) {
    if (event != nullptr) {
        NullLock none;
        event->fire(&argument, none);
    }
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

MapViewCompositor::MapViewCompositor(HWND window, MapViewTransform* view, HCURSOR dragCursor,
                                     std::uint8_t repaint, MapAnimationStagesFactory makeStages)
    : window_(window), view_(view), dragCursor_(dragCursor), repaint_(repaint) {
    vexo::Event<const POINT*>::create(dragStart_);
    vexo::Event<void>::create(zoomAnimationStart_);
    vexo::Event<void>::create(zoomAnimationStop_);
    vexo::Event<const POINT*>::create(panAnimationStart_);
    vexo::Event<void>::create(panAnimationStop_);
    vexo::Event<const GeoRect*>::create(zoomTargetRect_);
    MakeBackground();
    if (makeStages != nullptr)
        stages_ = makeStages(window_, view_, dragCursor_, repaint_);
    if (!stages_)
        return;
    IMapAnimationStages* stages = stages_.get();
    dragStart_->connect(stages, &IMapAnimationStages::StartDrag);
    zoomAnimationStart_->connect(stages, &IMapAnimationStages::StartZoomAnimation);
    zoomAnimationStop_->connect(stages, &IMapAnimationStages::StopZoomAnimation);
    zoomTargetRect_->connect(stages, &IMapAnimationStages::SetZoomTargetRect);
    panAnimationStart_->connect(stages, &IMapAnimationStages::StartPanAnimation);
    panAnimationStop_->connect(stages, &IMapAnimationStages::StopPanAnimation);
    if (auto* request = stages->BackgroundRequest())
        request->connect(this, &MapViewCompositor::ProvideBackground);
}

MapViewCompositor::~MapViewCompositor() {
    if (stages_) {
        if (auto* request = stages_->BackgroundRequest())
            request->disconnect(this);
        for (auto* event : {dragStart_, panAnimationStart_})
            event->disconnect(stages_.get());
        for (auto* event : {zoomAnimationStart_, zoomAnimationStop_, panAnimationStop_})
            event->disconnect(stages_.get());
        zoomTargetRect_->disconnect(stages_.get());
    }
    stages_.reset();
    background_ = DibSurfacePtr();
    params_ = MapViewParametersPtr();
    vexo::Event<const GeoRect*>::destroy(zoomTargetRect_);
    vexo::Event<void>::destroy(panAnimationStop_);
    vexo::Event<const POINT*>::destroy(panAnimationStart_);
    vexo::Event<void>::destroy(zoomAnimationStop_);
    vexo::Event<void>::destroy(zoomAnimationStart_);
    vexo::Event<const POINT*>::destroy(dragStart_);
}

void MapViewCompositor::StartDrag(const POINT& point) {
    Fire(dragStart_, &point);
}

void MapViewCompositor::StartZoomAnimation() {
    Fire(zoomAnimationStart_, vexo::EventValue<void>{});
}

void MapViewCompositor::StopZoomAnimation() {
    Fire(zoomAnimationStop_, vexo::EventValue<void>{});
}

void MapViewCompositor::StartPanAnimation(const POINT& offset) {
    Fire(panAnimationStart_, &offset);
}

void MapViewCompositor::StopPanAnimation() {
    Fire(panAnimationStop_, vexo::EventValue<void>{});
}

void MapViewCompositor::SetZoomTargetRect(const GeoRect& rect) {
    Fire(zoomTargetRect_, &rect);
}

void MapViewCompositor::SetViewParameters(const MapViewParametersPtr& params) {
    if (!(params_ == params))
        params_ = params;
    if (params_.get() == nullptr)
        return;
    backgroundColour_ = params_->GetBackgroundColor();
    FillBackground();
}

void MapViewCompositor::MakeBackground() {
    GetClientRect(window_, &clientRect_);
    HDC dc = GetDC(window_);
    DibSurfacePtr surface;
    CreateDibSurface(surface, dc, clientRect_.right, clientRect_.bottom);
    background_ = surface;
    ReleaseDC(window_, dc);
}

void MapViewCompositor::FillBackground() {
    if (background_.get() == nullptr)
        return;
    HDC dc = background_->GetMemoryDC();
    HBRUSH brush = CreateSolidBrush(backgroundColour_);
    HGDIOBJ old = SelectObject(dc, brush);
    // One pixel beyond every edge, so that the pen's outline falls outside the surface.
    Rectangle(dc, -1, -1, clientRect_.right + 1, clientRect_.bottom + 1);
    SelectObject(dc, old);
    DeleteObject(brush);
}

void MapViewCompositor::ProvideBackground(MapBackgroundRequest request) {
    if (params_.get() == nullptr) {
        // No map yet to copy: the stage gets no picture rather than an unset one.
        if (request.dc != nullptr)
            *request.dc = nullptr;
        if (request.colour != nullptr)
            *request.colour = 0;
        return;
    }
    if (request.clientRect != nullptr && !SameRect(*request.clientRect, clientRect_)) {
        MakeBackground();
        backgroundColour_ = params_->GetBackgroundColor();
        FillBackground();
    } else if (params_->GetBackgroundColor() != backgroundColour_) {
        backgroundColour_ = params_->GetBackgroundColor();
        FillBackground();
    }
    HDC dc = background_.get() != nullptr ? background_->GetMemoryDC() : nullptr;
    if (dc != nullptr && params_->GetRenderSurfaceDC() != nullptr)
        BitBlt(dc, 0, 0, clientRect_.right, clientRect_.bottom, params_->GetRenderSurfaceDC(), 0, 0,
               SRCCOPY);
    if (request.dc != nullptr)
        *request.dc = dc;
    if (request.colour != nullptr)
        *request.colour = params_->GetBackgroundColor();
}
