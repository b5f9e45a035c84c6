#pragma once
// The child window that shows the map. It draws nothing itself: each frame is drawn by
// the subscribers of its paint lists into an off-screen 16-bit surface, then copied to
// the screen in one blit. It owns the pair of view transforms that say what part of the
// world shows, and event sources for mouse, key, command and paint activity.
//
// Two modes, chosen once: window mode (Create: a real child window painting on WM_PAINT)
// and off-screen mode (CreateOffscreen: every invalidation paints at once into a fixed
// target surface and hands the picture out as a packed DIB through the picture event).
//
// Everything runs on the window's thread except the view operations that the map
// control's interpolation thread calls (SetView, SetHeading, SetCenterDirect,
// LockProjection, UnlockProjection): while a paint runs those reach the mirror transform,
// and the paint's commit makes them the front view.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "framework/core/ConnectionList.h"
#include "framework/core/Event.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "maprender/IMapAnimationStages.h"
#include "maprender/MapMessageArgs.h"
#include "maprender/MapPaintArgs.h"
#include "maprender/MapProjection.h"
#include "maprender/MapTargetPaintArgs.h"
#include "maprender/MapWindowState.h"
#include "maprender/OffscreenTarget.h"
#include "maprender/PerspectiveSettings.h"
#include "platform/user/User.h"

#include <cstdint>

class MapViewCompositor;
class MapViewTransform;

class MapWindow {
public:
    MapWindow();
    ~MapWindow();
    MapWindow(const MapWindow&) = delete;
    MapWindow& operator=(const MapWindow&) = delete;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

    // Window mode. False in off-screen mode; true at once when the window exists. Without
    // a rectangle the parent's client area is used (all zero without a parent).
    bool Create(HWND parent, const RECT* rect, DWORD style, std::uint8_t eraseBackground);
    // Off-screen mode. False when a window exists; true at once when a target exists.
    bool CreateOffscreen(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
    // A new view pair on the world rectangle (degrees): centre, scale and heading start
    // again from their defaults. Needs the window or the off-screen target first.
    void SetWorldExtent(const GeoRectF& world);
    HWND GetHwnd() const { return state_->messageWindow.hwnd; }
    // Window mode: asks for a paint of the whole client area. Off-screen mode: paints now
    // and fires the picture event before returning.
    void Invalidate();
    // Off destroys the compositor; on makes one (needs a view pair) for the window, the
    // front view and the drag cursor, and hands it the visible area.
    void EnableCompositor(bool on, HCURSOR dragCursor);
    // What makes the compositor's animation stages (none until set).
    void SetAnimationStagesFactory(MapAnimationStagesFactory factory) { makeStages_ = factory; }
    MapViewCompositor* GetCompositor() const { return compositor_; }
    // Switches left clicks between the rubber band zoom (0) and the compositor (1).
    void ToggleClickMode();

    // --- The view (the active transform takes the changes, the front answers reads).

    PixelPoint GeoToScreen(const GeoPointF& point) const;
    GeoPointF ScreenToGeo(const PixelPoint& point) const;
    // Both points in pixels, rounded half away from zero; answers the projection's result.
    bool GeoSegmentToScreen(const GeoPointF& a, const GeoPointF& b, PixelPoint& outA,
                            PixelPoint& outB) const;
    GeoPointF GetCenter() const;
    void SetCenterDirect(const GeoPointF& center);
    double GetScale() const;
    // Ignored outside the scale limits.
    void SetScale(double scale);
    // Then moves a scale outside them to the nearer limit (the minimum first).
    void SetScaleLimits(double minimum, double maximum);
    void ZoomIn();
    void ZoomOut();
    double GetHeading() const;
    void SetHeading(double heading);
    // Centre (360, 360), heading -360 and scale 0 leave that value as it is.
    void SetView(const GeoPointF& center, double heading, double scale);
    // Fits the rectangle into the view on the front, then clamps the scale into the limits.
    void ShowArea(const GeoRectF& area);
    // The same for a rectangle in micro-degrees, which keeps its middle exact.
    void ShowArea(const GeoRect& area);
    GeoRectF GetVisibleArea() const;
    void FitWorldHeight();
    void FitWorldWidth();
    void ScrollUp();
    void ScrollDown();
    void ScrollLeft();
    void ScrollRight();
    PerspectiveSettings GetPerspectiveSettings() const;
    void SetPerspectiveSettings(const PerspectiveSettings& settings);
    // Brackets direct calls on the front's projection: locked until UnlockProjection,
    // which with notify set announces the change (and so updates the mirror).
    MapProjection* LockProjection();
    void UnlockProjection(bool notify);
    double GetMinScale() const { return state_->minScale; }
    double GetMaxScale() const { return state_->maxScale; }
    std::uint32_t GetClickMode() const { return state_->clickMode; }
    // Null before SetWorldExtent.
    MapViewTransform* GetFrontView() const;

    // --- Event sources: subscribers connect to them directly, on the window's thread.

    vexo::Event<MapMessageArgs>* MouseMoved() const { return mouseMoved_; }
    vexo::Event<MapMessageArgs>* LeftButtonDown() const { return leftButtonDown_; }
    vexo::Event<MapMessageArgs>* LeftButtonUp() const { return leftButtonUp_; }
    vexo::Event<MapMessageArgs>* DoubleClick() const { return doubleClick_; }
    vexo::Event<MapMessageArgs>* KeyDown() const { return keyDown_; }
    vexo::Event<MapMessageArgs>* VerticalScroll() const { return verticalScroll_; }
    vexo::Event<MapMessageArgs>* RightButtonDown() const { return rightButtonDown_; }
    vexo::Event<MapMessageArgs>* Command() const { return command_; }
    // The off-screen surface's DC, before the view commit.
    vexo::Event<HDC*>* PaintList() const { return paintList_; }
    // Off-screen mode: the target's DC and size.
    vexo::Event<MapTargetPaintArgs>* TargetPaintList() const { return targetPaintList_; }
    // The off-screen surface's DC, after the view commit (route and position).
    vexo::Event<HDC*>* OverlayPaintList() const { return overlayPaintList_; }
    vexo::Event<MapPaintArgs>* Picture() const { return picture_; }

    // The off-screen surface (empty before the first paint).
    const DibSurfacePtr& GetSurface() const { return surface_; }

    // The rubber band is accepted once the pen has moved this far in x or y (pixels).
    static constexpr int kBandThreshold = 5;

private:
    using Handler = void (MapWindow::*)(UINT, WPARAM, LPARAM, LRESULT*, BYTE*);
    void Connect(UINT message, Handler handler);

    void OnSize(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnMouseMove(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnLeftButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                          BYTE* handled);
    void OnRightButtonDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                           BYTE* handled);
    void OnLeftButtonUp(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnDoubleClick(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                           BYTE* handled);
    void OnHorizontalScroll(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                            BYTE* handled);
    void OnVerticalScroll(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                          BYTE* handled);
    void OnCommand(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);
    void OnPaint(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, BYTE* handled);

    void PaintWindow(const RECT& client);
    void PaintOffscreen();
    // The rubber band of a click in zoom mode; answers the last pen position.
    POINT TrackBand(POINT start);
    // Moves the front's scale into the limits through SetScale.
    void ClampFrontScale();
    MapViewTransform* Active() const;

    vexo::ConnectionList connections_;
    vexo::Event<MapMessageArgs>* mouseMoved_ = nullptr;
    vexo::Event<MapMessageArgs>* leftButtonDown_ = nullptr;
    vexo::Event<MapMessageArgs>* leftButtonUp_ = nullptr;
    vexo::Event<MapMessageArgs>* doubleClick_ = nullptr;
    vexo::Event<MapMessageArgs>* keyDown_ = nullptr;
    vexo::Event<MapMessageArgs>* verticalScroll_ = nullptr;
    vexo::Event<MapMessageArgs>* rightButtonDown_ = nullptr;
    vexo::Event<MapMessageArgs>* command_ = nullptr;
    vexo::Event<HDC*>* paintList_ = nullptr;
    vexo::Event<MapTargetPaintArgs>* targetPaintList_ = nullptr;
    vexo::Event<HDC*>* overlayPaintList_ = nullptr;
    vexo::Event<MapPaintArgs>* picture_ = nullptr;
    MapWindowState* state_ = nullptr;
    MapViewCompositor* compositor_ = nullptr;
    OffscreenTarget* offscreen_ = nullptr;
    DibSurfacePtr surface_;
    MapAnimationStagesFactory makeStages_ = nullptr;
};
