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
#include "navlib/ZoomTables.h"
#include "platform/user/User.h"

#include <cstdint>
#include <memory>
#include <string>

class MapWindowHost;

class MapControlImpl {
public:
    static constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

    MapControlImpl();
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

    // Fired with 0 on every state change other screens must notice.
    vexo::EventPublisher<std::uint32_t>& MapChanged() { return mapChanged_; }
    // Fired with the first word of each paint notification.
    vexo::EventPublisher<std::uint32_t>& MapPainted() { return mapPainted_; }

private:
    void OnWindowPainted(HDC* dc);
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

    bool northUpNow_ = true;
    bool mapReady_ = false;
    bool foreignTarget_ = false;
    bool autoZoom2D_ = true;
    bool autoZoom3D_ = true;
    bool view3D_ = false;
    bool view3DWhileNavigating_ = false;
    bool northUpNavigating_ = true;
    bool navigationMode_ = false;
    bool northUpBrowsing_ = true;
    bool showPosition_ = true;
    bool showRawPosition_ = false;
    bool followPosition_ = false;
    float displayScaleFactor_ = 1.0f;
    double minimumScale_ = 0.55;
    double maximumScale_ = 6400.0;
};
