#pragma once
// The map window and its host as the overlays see them: the drawing lists and the tap
// event the overlays subscribe to, the map objects of the window's map, the conversions
// between degrees and client pixels, the view, invalidation and the map drawer's overlay
// polylines. The map window host implements it.

#include "framework/core/EventPublisher.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <utility>
#include <vector>

class MapProjection;

// A map object as the overlays draw it.
struct OverlayDrawObject {
    GeoRectF bounds{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<GeoPointF> points;   // degrees, in stored order
    std::uint32_t typeClass = 0;     // 0 point object, 1 line object, 2 area object
    std::uint32_t attributeWord = 0; // bits 9-10: the object's own direction code
};

// The left-button-down notification: the message's parameters and the byte that a
// handler sets to 1 when it has handled the tap.
struct MapStylusArgs {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    BYTE* handled = nullptr;
};

class IOverlayWindow {
public:
    // Begin-draw: (device context, flags word the handlers may OR bits into).
    using BeginDrawList = vexo::EventPublisher<std::pair<HDC, DWORD*>>;
    // Begin-group: (device context, group word; its upper half is the type class drawn next).
    using BeginGroupList = vexo::EventPublisher<std::pair<HDC, DWORD>>;
    using EndDrawEvent = vexo::EventPublisher<HDC>;
    using StylusEvent = vexo::EventPublisher<MapStylusArgs>;

    virtual ~IOverlayWindow() = default;

    virtual HWND GetHandle() = 0;
    virtual BeginDrawList& GetBeginDrawList() = 0;
    virtual BeginGroupList& GetBeginGroupList() = 0;
    virtual EndDrawEvent& GetEndDrawEvent() = 0;
    virtual StylusEvent& GetLeftButtonDownEvent() = 0;

    // The object of the 28-bit id in the window's map; false when there is none.
    virtual bool GetMapObject(std::uint32_t id, OverlayDrawObject& out) = 0;

    virtual POINT GeoToScreen(const GeoPointF& point) = 0;
    virtual GeoPointF ScreenToGeo(const POINT& point) = 0;
    // The visible part of the segment in client pixels; false when none of it is visible.
    virtual bool GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, POINT& outA,
                                    POINT& outB) = 0;
    virtual GeoRectF GetVisibleArea() = 0;
    // Metres per pixel.
    virtual double GetScale() = 0;
    // True when the view is tilted (the first byte of the perspective settings).
    virtual bool IsPerspective() = 0;
    // The current projection, locked until UnlockProjection.
    virtual MapProjection* LockProjection() = 0;
    virtual void UnlockProjection(bool notify) = 0;

    // InvalidateRect of the window without erasing; null invalidates all of it.
    virtual void Invalidate(const RECT* rect) = 0;
    // Hands a polyline in degrees to the map drawer, drawn with the drawer's style of the id.
    virtual void SetOverlayPolyline(std::uint32_t id, const std::vector<GeoPointF>& points) = 0;
};
