#pragma once
// The manager through which the user interface owns and drives the map display: it makes
// the map window host inside a parent window, keeps the display options (navigation mode,
// north-up, 3D view, following the position, automatic zoom), applies them to the window
// and fires the map-changed event on the state changes other screens must notice. Without
// a window every forwarder answers its empty result.
//
// Runs on the user interface thread; the window lock serialises window creation and
// destruction.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "maprender/IMapDrawer.h"
#include "navlib/MapInterpolation.h"
#include "navlib/ZoomTables.h"
#include "navlib/records/GPSPosition.h"
#include "platform/user/User.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class MapWindowHost;

class MapControlImpl {
public:
    static constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

    // The clock of the interpolation thread; null for the system's.
    explicit MapControlImpl(MapInterpolation::Clock* clock = nullptr);
    virtual ~MapControlImpl();
    MapControlImpl(const MapControlImpl&) = delete;
    MapControlImpl& operator=(const MapControlImpl&) = delete;

    // The drawer the facade made; bound to the window now when one exists.
    bool setMapDrawer(std::shared_ptr<IMapDrawer> drawer);

    // Replaces an existing window. False when the window cannot be made.
    virtual bool createMapWindow(HWND parent, std::int32_t left, std::int32_t top,
                                 std::int32_t right, std::int32_t bottom);
    // False when no window existed.
    virtual bool destroyMapWindow();
    virtual HWND getWindowHandle();
    virtual void invalidate();
    MapWindowHost* GetWindowHost() const { return host_.get(); }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    virtual void setNavigationMode(bool on);
    virtual bool getNavigationMode() { return navigationMode_; }
    virtual void setNorthUpBrowsing(bool on);
    virtual bool getNorthUpBrowsing() { return northUpBrowsing_; }
    virtual void setNorthUpNavigating(bool on);
    virtual bool getNorthUpNavigating() { return northUpNavigating_; }
    virtual bool isNorthUp() { return northUpNow_; }
    virtual void setFollowPosition(bool on);
    virtual bool getFollowPosition() { return followPosition_; }
    virtual void setShowPosition(bool on);
    virtual bool getShowPosition() { return showPosition_; }
    virtual void setShowRawPosition(bool on);
    virtual bool getShowRawPosition() { return showRawPosition_; }

    virtual void setAutoZoom(bool in2D, bool in3D);
    virtual bool getAutoZoom() { return autoZoom2D_; }
    virtual void setZoomTables(const std::wstring& speedTable, const std::wstring& table3D);
    virtual void set3DView(bool on);
    virtual bool get3DView() { return view3D_; }
    virtual void set3DWhileNavigating(bool on);
    virtual bool get3DWhileNavigating() { return view3DWhileNavigating_; }
    virtual bool is3DActive();
    virtual void setDisplayScaleFactor(float factor);
    virtual void setScaleLimits(double minimum, double maximum);

    virtual void setCenter(const GeoPointF& center);
    virtual GeoPointF getCenter();
    virtual void zoomIn();
    virtual void zoomOut();
    // -1.0 without a window or before its first paint.
    virtual double getScale();
    virtual void setScale(double scale);
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void scrollLeft();
    virtual void scrollRight();
    virtual void setHeading(double heading);
    virtual double getHeading();
    virtual GeoRectF getVisibleArea();
    virtual void showWholeMap();
    // "x0|y0|x1|y1|" of the visible area; empty without a window.
    virtual std::wstring getViewStateText();
    // Fits the view to the text's rectangle when it is non-empty and inside the world; else
    // shows the whole map and answers false.
    virtual bool setViewStateText(const std::wstring& text);
    virtual void repaint() { invalidate(); }
    // The map's night colours. Safe from any thread: the light sensor's thread switches them.
    virtual bool isNightMode() { return nightMode_.load(); }
    virtual void setNightMode(bool night);

    // The onboard server's matched position, on the server's thread: queues its points for
    // the interpolation thread and applies the automatic zoom while navigating.
    void onNewPosition(const GPSPosition& position);
    void OnServerPosition(const GPSPosition* position) {
        if (position != nullptr)
            onNewPosition(*position);
    }
    virtual void setInterpolation(bool on) { interpolation10_ = on; }
    virtual bool getInterpolation() { return interpolation10_; }
    virtual void setPositionAnchor(std::int32_t x, std::int32_t y);
    virtual POINT getPositionAnchor();
    virtual void suppressMarker() { markerSuppressed_ = true; }
    virtual void releaseMarker() { markerSuppressed_ = false; }
    GeoPointF GetMarkerPosition();

    // Fired with 0 on every state change other screens must notice.
    vexo::EventPublisher<std::uint32_t>& MapChanged() { return mapChanged_; }
    // Fired with the first word of each paint notification.
    vexo::EventPublisher<std::uint32_t>& MapPainted() { return mapPainted_; }

private:
    void OnWindowPainted(HDC* dc);
    // One step of the interpolation thread: the map follows the point.
    void moveTo(const GeoPointF& point, std::int16_t heading);
    void ApplyView(bool on);
    void ApplyCamera(const Zoom3DEntry& entry, bool switching);
    void ApplyScaleLimits();
    void Scroll(UINT message, WPARAM code);
    void FireMapChanged() { mapChanged_.emit(0); }

    vexo::ConnectionList connections_;
    vexo::EventPublisher<std::uint32_t> mapChanged_;
    vexo::EventPublisher<std::uint32_t> mapPainted_;
    CountedCriticalSection windowLock_;
    std::unique_ptr<MapWindowHost> host_;
    std::shared_ptr<IMapDrawer> drawer_;
    ZoomTables zoomTables_;
    RECT windowRect_{};
    GeoPointF rawPosition_{-1.0f, -1.0f};
    GeoPointF markerPosition_{-1.0f, -1.0f};
    std::atomic<bool> nightMode_{false};
    std::atomic<std::int32_t> anchorX_{120};
    std::atomic<std::int32_t> anchorY_{204};

    std::atomic<bool> northUpNow_{true};
    std::atomic<bool> mapReady_{false};
    std::atomic<bool> foreignTarget_{false};
    std::atomic<bool> autoZoom2D_{true};
    std::atomic<bool> autoZoom3D_{true};
    std::atomic<bool> view3D_{false};
    std::atomic<bool> view3DWhileNavigating_{false};
    std::atomic<bool> northUpNavigating_{true};
    std::atomic<bool> navigationMode_{false};
    std::atomic<bool> northUpBrowsing_{true};
    std::atomic<bool> showPosition_{true};
    std::atomic<bool> showRawPosition_{false};
    std::atomic<bool> followPosition_{false};
    std::atomic<float> displayScaleFactor_{1.0f};
    double minimumScale_ = 0.55;
    double maximumScale_ = 6400.0;
    std::atomic<bool> interpolation10_{true};
    std::atomic<bool> markerSuppressed_{false};
    MapInterpolation interpolation_;
};
