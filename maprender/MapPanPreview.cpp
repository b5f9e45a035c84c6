#include "maprender/MapPanPreview.h"

#include "maprender/StartStageThread.h"
#include "platform/user/User.h"

MapPanPreview::~MapPanPreview() {
    Stop();
}

bool MapPanPreview::Start(POINT offset) {
    Stop();
    RECT client{};
    GetClientRect(window_, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    StageRequest request;
    request.client = client;
    if (request_)
        request_(request);
    if (request.image == nullptr || w <= 0 || h <= 0)
        return false;
    targetDc_ = GetDC(window_);
    offset_ = offset;
    background_ = request.background;
    if (image_.IsEmpty() || image_->GetRect().right != w || image_->GetRect().bottom != h)
        CreateDibSurface(image_, targetDc_, w, h);
    if (!image_.IsEmpty() && targetDc_ != nullptr) {
        BitBlt(image_->GetMemoryDC(), 0, 0, w, h, request.image, 0, 0, SRCCOPY);
        started_ = StartStageThread(thread_, &MapPanPreview::Worker, this, Priority);
    }
    if (!started_ && targetDc_ != nullptr) {
        ReleaseDC(window_, targetDc_);
        targetDc_ = nullptr;
    }
    return started_;
}

void MapPanPreview::Stop() {
    if (started_) {
        thread_.Join();
        started_ = false;
    }
    if (targetDc_ != nullptr) {
        ReleaseDC(window_, targetDc_);
        targetDc_ = nullptr;
    }
}

DWORD MapPanPreview::Worker(LPVOID self) {
    static_cast<MapPanPreview*>(self)->Run();
    return 0;
}

void MapPanPreview::Run() {
    running_ = 1;
    const RECT r = image_->GetRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const HBRUSH brush = CreateSolidBrush(background_);
    DibSurfacePtr frame;
    CreateDibSurface(frame, targetDc_, w, h);
    if (brush != nullptr && !frame.IsEmpty()) {
        const HDC dc = frame->GetMemoryDC();
        const HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, -1, -1, w + 1, h + 1);
        SelectObject(dc, oldBrush);
        BitBlt(dc, offset_.x + r.left, offset_.y + r.top, w, h, image_->GetMemoryDC(), 0, 0,
               SRCCOPY);
        BitBlt(targetDc_, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    }
    if (brush != nullptr)
        DeleteObject(brush);
    running_ = 0;
}
