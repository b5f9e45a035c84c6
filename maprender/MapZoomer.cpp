#include "maprender/MapZoomer.h"

#include "framework/core/TraceHook.h"
#include "maprender/MapProjection.h"
#include "maprender/MapViewTransform.h"
#include "maprender/StartStageThread.h"
#include "navlib/records/ScreenRects.h"
#include "platform/user/User.h"

#include <algorithm>
#include <utility>

MapZoomer::MapZoomer(HWND window, MapViewTransform& view) : window_(window), view_(view) {}

MapZoomer::~MapZoomer() {
    Stop();
}

bool MapZoomer::Start() {
    Stop();
    RECT client{};
    GetClientRect(window_, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    GeoRect t{};
    if (MapProjection* projection = view_.LockProjection()) {
        t = DivideRectBy100(ConvertRectCorners(*projection, target_));
    }
    view_.UnlockProjection();
    if (t.x0 > t.x1)
        std::swap(t.x0, t.x1);
    if (t.y0 > t.y1)
        std::swap(t.y0, t.y1);

    StageRequest request;
    request.client = client;
    if (request_)
        request_(request);
    if (request.image == nullptr || w <= 0 || h <= 0)
        return false;
    targetDc_ = GetDC(window_);
    targetPixels_ = RECT{t.x0, t.y0, t.x1, t.y1};
    background_ = request.background;
    if (image_.IsEmpty() || image_->GetRect().right != w || image_->GetRect().bottom != h)
        CreateDibSurface(image_, targetDc_, w, h);
    if (image_.IsEmpty()) {
        ReleaseDC(window_, targetDc_);
        targetDc_ = nullptr;
        return false;
    }
    BitBlt(image_->GetMemoryDC(), 0, 0, w, h, request.image, 0, 0, SRCCOPY);
    overlay_ = nullptr;
    SendMessageW(GetParent(window_), StageOverlayRequest, reinterpret_cast<WPARAM>(&overlay_), 0);
    started_ = StartStageThread(thread_, &MapZoomer::Worker, this, Priority);
    if (!started_) {
        ReleaseDC(window_, targetDc_);
        targetDc_ = nullptr;
    }
    return started_;
}

void MapZoomer::Stop() {
    if (started_) {
        TraceHook(L"Wait for MapZoomer to stop\n");
        thread_.Join();
        TraceHook(L"MapZoomer stopped\n");
        started_ = false;
    }
    if (targetDc_ != nullptr) {
        ReleaseDC(window_, targetDc_);
        targetDc_ = nullptr;
    }
}

DWORD MapZoomer::Worker(LPVOID self) {
    static_cast<MapZoomer*>(self)->Run();
    return 0;
}

void MapZoomer::Run() {
    running_ = 1;
    const RECT v = image_->GetRect();
    const int w = v.right - v.left, h = v.bottom - v.top;
    const RECT t = targetPixels_;
    const int sx0 = (t.left - v.left) / 4, sx1 = (v.right - t.right) / 4;
    const int sy0 = (t.top - v.top) / 4, sy1 = (v.bottom - t.bottom) / 4;
    RECT r = v;

    const HBRUSH brush = CreateSolidBrush(background_);
    DibSurfacePtr frame;
    CreateDibSurface(frame, targetDc_, w, h);
    if (frame.IsEmpty() || brush == nullptr) {
        if (brush != nullptr)
            DeleteObject(brush);
        running_ = 0;
        return;
    }
    const HDC dc = frame->GetMemoryDC();
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The pen's border lies outside the surface: the brush fills all of it.
    Rectangle(dc, -1, -1, w + 1, h + 1);
    // A side stops the animation when one more step would reach or pass its target.
    auto reaches = [](int position, int step, int targetPosition, bool fromLow) {
        const int next = fromLow ? position + step : position - step;
        if (step > 0)
            return fromLow ? next >= targetPosition : next <= targetPosition;
        return fromLow ? next <= targetPosition : next >= targetPosition;
    };
    for (int frames = 0; frames < MaxFrames; ++frames) {
        if (reaches(r.left, sx0, t.left, true) || reaches(r.top, sy0, t.top, true) ||
            reaches(r.right, sx1, t.right, false) || reaches(r.bottom, sy1, t.bottom, false))
            break;
        r.left += sx0;
        r.top += sy0;
        r.right -= sx1;
        r.bottom -= sy1;
        if (r.right <= r.left || r.bottom <= r.top)
            break;
        const double fx = double(w) / (r.right - r.left), fy = double(h) / (r.bottom - r.top);
        // The old image lands exactly on r.
        StretchBlt(dc, 0, 0, w, h, image_->GetMemoryDC(), static_cast<int>(-r.left * fx),
                   static_cast<int>(-r.top * fy), static_cast<int>(w * fx),
                   static_cast<int>(h * fy), SRCCOPY);
        if (overlay_ != nullptr)
            overlay_(dc);
        BitBlt(targetDc_, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        if (sx0 > 0)
            Rectangle(dc, -1, -1, w + 1, h + 1);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    running_ = 0;
}
