#pragma once
// The map window as the route drawer reads it: a settable view, the perspective flag and map
// objects by id (their fetches counted), over a real 100 x 100 window for the client size.

#include "maprender/IOverlayWindow.h"
#include "platform/user/User.h"

#include <map>

inline LRESULT CALLBACK FakeOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class FakeOverlayWindow : public IOverlayWindow {
public:
    FakeOverlayWindow() {
        static const bool registered = [] {
            WNDCLASSW wndClass{};
            wndClass.lpfnWndProc = FakeOverlayWindowProc;
            wndClass.lpszClassName = L"RouteDrawerTestWindow";
            return RegisterClassW(&wndClass) != 0;
        }();
        if (!registered)
            return;
        window_ = CreateWindowExW(0, L"RouteDrawerTestWindow", L"", WS_POPUP, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    }
    ~FakeOverlayWindow() override { DestroyWindow(window_); }
    FakeOverlayWindow(const FakeOverlayWindow&) = delete;
    FakeOverlayWindow& operator=(const FakeOverlayWindow&) = delete;

    HWND GetHandle() override { return window_; }
    BeginDrawList& GetBeginDrawList() override { return beginDraw_; }
    BeginGroupList& GetBeginGroupList() override { return beginGroup_; }
    EndDrawEvent& GetEndDrawEvent() override { return endDraw_; }
    StylusEvent& GetLeftButtonDownEvent() override { return stylus_; }
    bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) override {
        ++fetches;
        const auto found = objects.find(id);
        if (found == objects.end())
            return false;
        out = found->second;
        return true;
    }
    POINT GeoToScreen(const GeoPointF&) override { return POINT{0, 0}; }
    GeoPointF ScreenToGeo(const POINT&) override { return GeoPointF{0.0f, 0.0f}; }
    bool GeoSegmentToScreen(const GeoPointF&, const GeoPointF&, POINT&, POINT&) override {
        return false;
    }
    GeoRectF GetVisibleArea() override { return view; }
    double GetScale() override { return 1.0; }
    bool IsPerspective() override { return perspective; }
    MapProjection* LockProjection() override { return nullptr; }
    void UnlockProjection(bool) override {}
    void Invalidate(const RECT*) override {}
    void SetOverlayPolyline(std::uint32_t, const std::vector<GeoPointF>&) override {}

    GeoRectF view{-0.5f, -0.5f, 6.5f, 0.5f};
    bool perspective = false;
    std::map<std::uint32_t, OverlayDrawObject> objects;
    int fetches = 0;

private:
    HWND window_ = nullptr;
    BeginDrawList beginDraw_;
    BeginGroupList beginGroup_;
    EndDrawEvent endDraw_;
    StylusEvent stylus_;
};
