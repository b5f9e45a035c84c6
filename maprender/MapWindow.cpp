#include "maprender/MapWindow.h"

#include "framework/core/MessageHandler.h"
#include "framework/core/NullLock.h"
#include "maprender/MapViewCompositor.h"
#include "maprender/MapViewPair.h"
#include "maprender/MapViewTransform.h"
#include "maprender/detail/PackedPicture.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/kernel/Kernel.h"

#include <vector>

namespace {

template <class Arg> void Fire(vexo::Event<Arg>* event, const vexo::EventValue<Arg>& argument) {
    // The window's events are used on its own thread only: they lock nothing.
    if (event != nullptr) {
        NullLock none;
        event->fire(&argument, none);
    }
}

MapMessageArgs Args(WPARAM wParam, LPARAM lParam, BYTE* handled) {
    return MapMessageArgs{static_cast<std::uint32_t>(wParam), static_cast<std::int32_t>(lParam),
                          handled};
}

} // namespace

MapWindow::MapWindow() {
    for (auto* event : {&mouseMoved_, &leftButtonDown_, &leftButtonUp_, &doubleClick_, &keyDown_,
                        &verticalScroll_, &rightButtonDown_, &command_})
        vexo::Event<MapMessageArgs>::create(*event);
    vexo::Event<HDC*>::create(paintList_);
    vexo::Event<MapTargetPaintArgs>::create(targetPaintList_);
    vexo::Event<HDC*>::create(overlayPaintList_);
    vexo::Event<MapPaintArgs>::create(picture_);
    state_ = new MapWindowState();
    Connect(WM_SIZE, &MapWindow::OnSize);
    Connect(WM_MOUSEMOVE, &MapWindow::OnMouseMove);
    Connect(WM_LBUTTONDOWN, &MapWindow::OnLeftButtonDown);
    Connect(WM_RBUTTONDOWN, &MapWindow::OnRightButtonDown);
    Connect(WM_LBUTTONUP, &MapWindow::OnLeftButtonUp);
    Connect(WM_LBUTTONDBLCLK, &MapWindow::OnDoubleClick);
    Connect(WM_KEYDOWN, &MapWindow::OnKeyDown);
    Connect(WM_ERASEBKGND, &MapWindow::OnEraseBackground);
    Connect(WM_HSCROLL, &MapWindow::OnHorizontalScroll);
    Connect(WM_VSCROLL, &MapWindow::OnVerticalScroll);
    Connect(WM_COMMAND, &MapWindow::OnCommand);
    Connect(WM_PAINT, &MapWindow::OnPaint);
}

MapWindow::~MapWindow() {
    EnableCompositor(false, nullptr);
    delete state_;
    state_ = nullptr;
    delete offscreen_;
    offscreen_ = nullptr;
    surface_ = DibSurfacePtr();
    vexo::Event<MapPaintArgs>::destroy(picture_);
    vexo::Event<HDC*>::destroy(overlayPaintList_);
    vexo::Event<MapTargetPaintArgs>::destroy(targetPaintList_);
    vexo::Event<HDC*>::destroy(paintList_);
    for (auto* event : {&command_, &rightButtonDown_, &verticalScroll_, &keyDown_, &doubleClick_,
                        &leftButtonUp_, &leftButtonDown_, &mouseMoved_})
        vexo::Event<MapMessageArgs>::destroy(*event);
    connections_.disconnectAll();
}

void MapWindow::Connect(UINT message, Handler handler) {
    ConnectMessage(state_->messageWindow, message, this, handler);
}

bool MapWindow::Create(HWND parent, const RECT* rect, DWORD style, std::uint8_t eraseBackground) {
    if (offscreen_ != nullptr)
        return false;
    if (GetHwnd() != nullptr)
        return true;
    RECT area{};
    if (rect != nullptr)
        area = *rect;
    else if (parent != nullptr)
        GetClientRect(parent, &area);
    state_->eraseBackground = eraseBackground;
    CreateWindowExW(0, MapWindowState::ClassName(), L"", style, area.left, area.top,
                    area.right - area.left, area.bottom - area.top, parent, nullptr, nullptr,
                    &state_->messageWindow);
    return GetHwnd() != nullptr;
}

bool MapWindow::CreateOffscreen(std::int32_t width, std::int32_t height,
                                std::int32_t bitsPerPixel) {
    if (GetHwnd() != nullptr)
        return false;
    if (offscreen_ != nullptr)
        return true;
    auto* target = new OffscreenTarget();
    HDC screen = GetDC(nullptr);
    CreateDibSurface(target->surface, screen, width, height);
    ReleaseDC(nullptr, screen);
    target->bitsPerPixel = bitsPerPixel;
    offscreen_ = target;
    return true;
}

void MapWindow::SetWorldExtent(const GeoRectF& world) {
    auto* pair = new MapViewPair(state_->paintingEvent);
    delete state_->viewPair;
    state_->viewPair = pair;
    pair->Init(DegreesToMicroDegreesRect(world));
    MapViewTransform* front = pair->Front();
    HWND window = GetHwnd();
    const auto style = window != nullptr ? GetWindowLongW(window, GWL_STYLE) : 0;
    if ((style & (WS_VSCROLL | WS_HSCROLL)) != 0) {
        delete state_->scrollBarSync;
        state_->scrollBarSync = new ScrollBarSync(window);
        front->Connect(front->ScrollInfoChanged(), state_->scrollBarSync,
                       &ScrollBarSync::OnScrollInfo);
    }
    if (offscreen_ == nullptr && IsWindow(window)) {
        front->Connect(front->ViewChanged(), this, &MapWindow::Invalidate);
        RECT client{};
        GetClientRect(window, &client);
        pair->Active()->SetViewportSize(client.right, client.bottom);
    } else if (offscreen_ != nullptr && offscreen_->surface.get() != nullptr) {
        pair->Active()->SetViewportSize(offscreen_->surface->GetWidth(),
                                        offscreen_->surface->GetHeight());
    }
}

void MapWindow::Invalidate() {
    if (offscreen_ == nullptr) {
        HWND window = GetHwnd();
        if (IsWindow(window))
            InvalidateRect(window, nullptr, state_->eraseBackground);
        return;
    }
    LRESULT result = 0;
    BYTE handled = 0;
    OnPaint(WM_PAINT, 0, 0, &result, &handled);
}

void MapWindow::EnableCompositor(bool on, HCURSOR dragCursor) {
    if (!on) {
        delete compositor_;
        compositor_ = nullptr;
        return;
    }
    if (compositor_ != nullptr)
        return;
    MapViewTransform* front = GetFrontView();
    compositor_ = new MapViewCompositor(GetHwnd(), front, dragCursor, 0, makeStages_);
    if (front != nullptr)
        compositor_->SetZoomTargetRect(front->GetVisibleArea());
}

void MapWindow::ToggleClickMode() {
    state_->clickMode = state_->clickMode == 0 ? 1 : 0;
}

MapViewTransform* MapWindow::GetFrontView() const {
    return state_->viewPair != nullptr ? state_->viewPair->Front() : nullptr;
}

MapViewTransform* MapWindow::Active() const {
    return state_->viewPair != nullptr ? state_->viewPair->Active() : nullptr;
}

// --- Painting.

void MapWindow::OnPaint(UINT, WPARAM, LPARAM, LRESULT*, BYTE* handled) {
    if (state_->viewPair == nullptr)
        return;
    RECT client{}; // stays empty in off-screen mode, which paints into its target
    GetClientRect(GetHwnd(), &client);
    // A surface reports its width rounded up to a multiple of 4: a client width that
    // rounds up to it counts as the same size.
    const int roundedWidth = (client.right + 3) / 4 * 4;
    if (surface_.get() == nullptr || surface_->GetWidth() != roundedWidth ||
        surface_->GetHeight() != client.bottom) {
        HDC dc = GetDC(GetHwnd());
        DibSurfacePtr fresh;
        CreateDibSurface(fresh, dc, client.right, client.bottom);
        surface_ = fresh;
        ReleaseDC(GetHwnd(), dc);
    }
    SetEvent(state_->paintingEvent->Get());
    *handled = 1;
    if (offscreen_ == nullptr)
        PaintWindow(client);
    else
        PaintOffscreen();
}

void MapWindow::PaintWindow(const RECT& client) {
    HWND window = GetHwnd();
    PAINTSTRUCT paint{};
    BeginPaint(window, &paint);
    HDC surfaceDC = surface_.get() != nullptr ? surface_->GetMemoryDC() : nullptr;
    Fire(paintList_, &surfaceDC);
    state_->viewPair->Commit();
    Fire(overlayPaintList_, &surfaceDC);
    if (surfaceDC != nullptr)
        BitBlt(paint.hdc, 0, 0, client.right, client.bottom, surfaceDC, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
    ResetEvent(state_->paintingEvent->Get());
}

void MapWindow::PaintOffscreen() {
    DibSurface* target = offscreen_->surface.get();
    std::vector<std::uint8_t> block;
    if (target != nullptr) {
        HDC targetDC = target->GetMemoryDC();
        Fire(targetPaintList_,
             MapTargetPaintArgs{&targetDC, target->GetWidth(), target->GetHeight()});
        // The bitmap leaves its DC while it is copied, and goes back afterwards.
        target->DeselectBitmap();
        maprender_detail::PackBitmap(target->GetBitmap(), offscreen_->bitsPerPixel, block);
        target->SelectBitmap();
    }
    if (!block.empty())
        Fire(picture_, MapPaintArgs{block.data(), static_cast<std::uint32_t>(block.size())});
    state_->viewPair->Commit();
    ResetEvent(state_->paintingEvent->Get());
}

// --- Plain handlers.

void MapWindow::OnSize(UINT, WPARAM, LPARAM lParam, LRESULT*, BYTE* handled) {
    *handled = 1;
    const auto width = static_cast<std::int32_t>(lParam & 0xFFFF);
    const auto height = static_cast<std::int32_t>((lParam >> 16) & 0xFFFF);
    if (state_->viewPair != nullptr && width != 0 && height != 0)
        Active()->SetViewportSize(width, height);
}

void MapWindow::OnEraseBackground(UINT, WPARAM, LPARAM, LRESULT*, BYTE* handled) {
    // Every paint covers the whole client area: erasing would only flicker.
    *handled = state_->eraseBackground == 0 ? 1 : 0;
}

void MapWindow::OnMouseMove(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    Fire(mouseMoved_, Args(wParam, lParam, handled));
}

void MapWindow::OnRightButtonDown(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    Fire(rightButtonDown_, Args(wParam, lParam, handled));
}

void MapWindow::OnLeftButtonUp(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    Fire(leftButtonUp_, Args(wParam, lParam, handled));
}

void MapWindow::OnDoubleClick(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    Fire(doubleClick_, Args(wParam, lParam, handled));
}

void MapWindow::OnCommand(UINT, WPARAM wParam, LPARAM lParam, LRESULT*, BYTE* handled) {
    Fire(command_, Args(wParam, lParam, handled));
}
