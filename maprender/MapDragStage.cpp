#include "maprender/MapDragStage.h"

#include "maprender/MapViewTransform.h"

#include <cstdlib>

MapDragStage::~MapDragStage() {
    if (brush_ != nullptr)
        DeleteObject(brush_);
}

void MapDragStage::Run(POINT start) {
    StageOverlay overlay = nullptr;
    SendMessageW(GetParent(window_), StageOverlayRequest, reinterpret_cast<WPARAM>(&overlay), 0);
    if (GetCapture() != nullptr)
        return;
    SetCapture(window_);
    const HCURSOR previousCursor = SetCursor(cursor_);
    RECT client{};
    GetClientRect(window_, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    StageRequest request;
    request.client = client;
    if (request_)
        request_(request);
    if (brush_ == nullptr || request.background != background_) {
        if (brush_ != nullptr)
            DeleteObject(brush_);
        background_ = request.background;
        brush_ = CreateSolidBrush(background_);
    }
    if (w > 0 && h > 0 &&
        (surface_.IsEmpty() || surface_->GetRect().right != w || surface_->GetRect().bottom != h))
        CreateDibSurface(surface_, nullptr, w, h);

    MSG message{};
    MSG last{};
    POINT pen = start;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // Leave the quit for the caller's loop.
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        last = message;
        if (message.message == WM_LBUTTONUP && message.hwnd == window_)
            break;
        if (message.message == WM_MOUSEMOVE && message.hwnd == window_) {
            const POINT at{static_cast<SHORT>(LOWORD(message.lParam)),
                           static_cast<SHORT>(HIWORD(message.lParam))};
            const int dx = at.x - pen.x, dy = at.y - pen.y;
            pen = at;
            if (dx == 0 && dy == 0)
                continue;
            offset_.x += dx;
            offset_.y += dy;
            if (!surface_.IsEmpty() && request.image != nullptr) {
                const HDC dc = surface_->GetMemoryDC();
                const RECT all{0, 0, w, h};
                FillRect(dc, &all, brush_);
                BitBlt(dc, offset_.x, offset_.y, w, h, request.image, 0, 0, SRCCOPY);
                InvalidateRect(window_, nullptr, FALSE);
                PAINTSTRUCT paint{};
                const HDC target = BeginPaint(window_, &paint);
                if (overlay != nullptr)
                    overlay(dc);
                if (target != nullptr)
                    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
                EndPaint(window_, &paint);
            }
            continue;
        }
        DispatchMessageW(&message);
        // Another window took the pen: the drag is over.
        if (GetCapture() != window_)
            break;
    }

    bool scrolled = false;
    if (h > 0 && offset_.y != 0) {
        const std::int32_t share = std::abs(offset_.y * 100 / h);
        view_.ScrollAlongHeadingY(share, offset_.y > 0 ? 1 : -1);
        scrolled = true;
    }
    if (w > 0 && offset_.x != 0) {
        const std::int32_t share = std::abs(offset_.x * 100 / w);
        view_.ScrollAlongHeadingX(share, offset_.x > 0 ? -1 : 1);
        scrolled = true;
    }
    if (invalidate_ != 0 && scrolled)
        InvalidateRect(window_, nullptr, FALSE);
    if (GetCapture() == window_)
        ReleaseCapture();
    offset_ = POINT{0, 0};
    PostMessageW(window_, WM_LBUTTONUP, last.wParam, last.lParam);
    SetCursor(previousCursor);
}
