#pragma once
// The manager through which the user interface owns and drives the map display: it makes
// the map window host inside a parent window (or off-screen, over a surface of its own),
// keeps the display options (navigation mode, north-up, 3D view, following the position,
// night mode, automatic zoom, markers), applies them to the window, and fires the
// map-changed event on the state changes other screens must notice. After each paint it
// draws the route, the highlighted streets, the marker circles, the position marker and
// the raw position through the host's drawing callbacks. Without a window every forwarder
// answers its empty result.
//
// Runs on the user interface thread; the window lock serialises window creation and
// destruction with the move step and the position handler.

#include "addressindex/StreetIndexModule.h"
#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/EventPublisher.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "maprender/IMapDrawer.h"
#include "maprender/IOverlayProvider.h"
#include "maprender/ITextPopup.h"
#include "maprender/ITrafficMessageFeed.h"
#include "maprender/MapMessageArgs.h"
#include "maprender/MapTargetPaintArgs.h"
#include "maprender/MapWindowHost.h"
#include "navlib/IRouteManager.h"
#include "navlib/MapInterpolation.h"
#include "navlib/PositionMarker.h"
#include "navlib/RouteDrawer.h"
#include "navlib/TargetImpl.h"
#include "navlib/ZoomTables.h"
#include "navlib/records/BlockedRoad.h"
#include "navlib/records/GPSPosition.h"
#include "platform/user/User.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the pointer events carry: the message's parameters and the byte a listener sets to
// keep the window's own handling out.
struct MapPointerArgs {
    WPARAM wParam;
    LPARAM lParam;
    BYTE* handled;
};

class MapControlImpl {
public:
    static constexpr DWORD kWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    // The map drawer's overlay line styles of the navigated route, the route on the map and
    // the highlighted streets.
    static constexpr std::uint32_t kNavigatedRouteStyle = 1001;
    static constexpr std::uint32_t kRouteStyle = 1002;
    static constexpr std::uint32_t kHighlightStyle = 1003;
    // The marker circles show only at finer scales (metres per pixel).
    static constexpr double kMarkerScaleThreshold = 180.0;
    // The objects findObjectAt looks for (type codes up to this one).
    static constexpr std::uint32_t kFindSelector = 1420;
    // The stored-record size setHighlightStreets reads: the map object id comes first.
    struct StreetRecord {
        std::uint32_t objectId;
        std::uint32_t rest[3];
    };
    using PositionSource = std::function<bool(GeoPointF&)>;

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
    virtual void setWindowPos(const RECT& rect);
    // An off-screen window of that size painting into a surface of its own; its frames leave
    // through the host's picture event in the depth given (below 1: the surface's own). No
    // interpolation thread runs: the map moves at each position at once.
    virtual bool createMapWindowEx(std::int32_t width, std::int32_t height,
                                   std::int32_t bitsPerPixel);
    virtual HWND getWindowHandle();
    virtual void resetViewToMap();
    virtual void invalidate();
    virtual void setDrawRequestFlag(bool on) { drawRequest_ = on; }
    virtual bool getDrawRequestFlag() { return drawRequest_; }
    virtual void setLabelFlag(bool on);
    virtual bool getLabelFlag() { return labelFlag_; }
    virtual void setPaintMode(std::uint32_t mode);
    virtual std::uint32_t getPaintMode() { return paintMode_; }
    virtual void setCompositorMode(std::uint32_t mode, std::uint32_t argument);
    virtual std::uint32_t getCompositorMode() { return compositorMode_ & 0xFF; }
    virtual void setNightMode(bool on);
    virtual bool getNightMode() { return nightMode_; }
    MapWindowHost* GetWindowHost() const { return host_.get(); }
    vexo::ConnectionList& GetConnectionList() { return connections_; }

    virtual void setNavigationMode(bool on);
    virtual bool getNavigationMode() { return navigationMode_; }
    virtual void setNorthUpBrowsing(bool on);
    virtual bool getNorthUpBrowsing() { return northUpBrowsing_; }
    virtual void setNorthUpNavigating(bool on);
    virtual bool getNorthUpNavigating() { return northUpNavigating_; }
    virtual bool isNorthUp() { return northUpNow_; }
    // Whether the vehicle's position is kept at the reference point: following keeps it
    // there; switching it on while a position is known moves the map to it at once.
    virtual void setCentered(bool on);
    virtual bool isCentered() { return centered_; }
    // Street names along the roads (the label flag), and the map's points of interest
    // (objects of a single point): hidden ones are left out of the next paint (the names
    // of the map come from its label list, which stays).
    virtual void setShowStreetNames(bool on) { setLabelFlag(on); }
    virtual void setShowPOIs(bool on);
    virtual bool getShowPOIs() { return showPois_; }
    virtual void setFollowPosition(bool on);
    virtual bool getFollowPosition() { return followPosition_; }
    virtual void setShowPosition(bool on);
    virtual bool getShowPosition() { return showPosition_; }
    virtual void setShowRawPosition(bool on);
    virtual bool getShowRawPosition() { return showRawPosition_; }
    virtual void setRawPositionColor(COLORREF colour) { rawPositionColour_ = colour; }
    virtual void setMarkerColorA(COLORREF colour);
    virtual void setMarkerColorB(COLORREF colour);
    virtual void setMarkerStyleA(std::int32_t width, COLORREF colour);
    virtual void setMarkerStyleB(std::int32_t width, COLORREF colour);

    // The route manager whose legs are drawn; empty clears it.
    virtual void setRoute(const RouteManagerPtr& routeManager);
    virtual RouteManagerPtr getRoute();
    // Targets remain to be driven to: more than one (the start) unless navigating.
    virtual bool hasRoute();
    virtual void clearRoute() { routeDrawer_.ClearRoute(); }
    // Empties the route drawer's stored points and resets its display values: the route
    // is drawn anew from the route manager's next results.
    virtual void resetRouteDisplay();
    virtual void setRouteIntoContext(bool on);
    // The roads the driver blocked, marked over the map after each paint; an empty list
    // removes the marking.
    virtual void setBlockedRoads(const std::vector<BlockedRoad>& roads);
    std::vector<BlockedRoad> getBlockedRoads();
    static constexpr COLORREF kBlockedRoadColour = RGB(0xFF, 0, 0);
    static constexpr std::int32_t kBlockedRoadWidth = 5;
    virtual void zoomToRoute();
    virtual void zoomToRouteAndPosition();
    // The routing manager's events: whether navigation runs, and that a route was calculated.
    void OnNavigationStateChanged(bool navigating);
    void OnRouteCalculated();
    // Where the vehicle is, for zoomToRouteAndPosition (the GPS manager's position).
    void SetPositionSource(PositionSource source) { positionSource_ = std::move(source); }
    // The facade's map reset: the held route manager is emptied.
    void resetMapState();
    RouteDrawer& GetRouteDrawer() { return routeDrawer_; }
    const PositionMarker& GetPositionMarker() const { return marker_; }

    virtual void setAutoZoom(bool in2D, bool in3D);
    virtual bool getAutoZoom() { return autoZoom2D_; }
    virtual void setZoomTables(const std::wstring& speedTable, const std::wstring& table3D);
    virtual void set3DView(bool on);
    virtual bool get3DView() { return view3D_; }
    virtual void set3DWhileNavigating(bool on);
    virtual bool get3DWhileNavigating() { return view3DWhileNavigating_; }
    virtual bool is3DActive();
    // The horizon's screen row in a tilted view of a painted map; 0 otherwise.
    virtual std::int32_t getHorizonLine();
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
    virtual GeoPointF screenToGeo(const POINT& point);
    virtual POINT geoToScreen(const GeoPointF& point);
    virtual bool isPointVisible(const GeoPointF& point);
    virtual GeoRectF getVisibleArea();
    virtual void showWholeMap();
    // "x0|y0|x1|y1|" (degrees) of the rectangle that fitted into the view gives the view
    // back: centred on the view's centre and as large as the untilted view at its scale, its
    // sides pulled in evenly where the view reaches beyond the world (the view fitted to the
    // world keeps it). Empty without a window.
    virtual std::wstring getViewStateText();
    // Fits the view to the text's rectangle when it is non-empty and inside the world; else
    // shows the whole map and answers false. While the view stays as fitted, the view state
    // text is this text.
    virtual bool setViewStateText(const std::wstring& text);
    virtual void repaint() { invalidate(); }

    // Highlights: the streets' objects joined end to end in the stored order, drawn in the
    // highlight style.
    virtual void setHighlightStreets(const std::vector<StreetRecord>& records);
    virtual void clearHighlights();
    // The nearest map object around the point, searching a growing rectangle up to ten
    // times; empty when none.
    virtual MapObjectPtr findObjectAt(const GeoPointF& point);
    // A target made at the map point (through a stored record filled in the open map, as a
    // stored target is made whole again); empty without a facade or when the point gives
    // no target, or without a window for the screen point.
    virtual TargetHandle createTargetAt(const GeoPointF& point);
    virtual TargetHandle createTargetAtScreenPoint(const POINT& point);
    // The facade the targets are made for (not owned).
    void SetFacade(NavLibCoreImpl* facade) { facade_ = facade; }
    // Shows a target on the map (browsing north up, highlights cleared): kind 1 its city,
    // 2 its street, 3 its point of interest, 4 its house number, 5 its index object, 6
    // whatever it holds best; other kinds only reset the modes.
    virtual void showTarget(TargetHandle target, std::int32_t kind);
    // The steps of showing a target: the street's objects highlighted (or, with mark, the
    // first marker point on its first object's first point), and with frame the view fitted
    // to the street; one object highlighted and framed; the first marker point on a point
    // that the view centres on. Nothing without a window; an unknown street changes nothing.
    void showStreet(std::uint32_t streetId, bool frame, bool mark);
    void showObject(std::uint32_t objectId, bool frame);
    void centreOnPoint(const GeoPointF& point);
    // What each window's overlay provider shows: the traffic messages of the feed the
    // function makes (none when it makes none), with the signs and parking files of the
    // folder.
    void SetOverlaySource(std::function<TrafficMessageFeedPtr()> feed, std::wstring folder) {
        overlayFeedSource_ = std::move(feed);
        overlayFolder_ = std::move(folder);
    }
    // The current window's overlay provider; empty without a window.
    const OverlayProviderPtr& GetOverlayProvider() const { return overlayProvider_; }
    // Where the street index comes from (the onboard server's, through the facade).
    void SetStreetIndexSource(std::function<StreetIndexPtr()> source) {
        streetIndexSource_ = std::move(source);
    }
    const std::vector<std::uint32_t>& GetHighlightedIds() const { return highlightIds_; }
    GeoPointF GetFirstMarkerPoint() const { return firstMarkerPoint_; }
    const std::vector<std::vector<GeoPointF>>& GetHighlightPolylines() const {
        return highlightPolylines_;
    }
    void SetMarkerPoints(const GeoPointF& first, const GeoPointF& second);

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

    // With the device context, after the overlays are drawn.
    vexo::EventPublisher<HDC>& OverlayPainted() { return overlayPainted_; }
    // Fired with the first word of each paint notification.
    vexo::EventPublisher<std::uint32_t>& MapPainted() { return mapPainted_; }
    // Off-screen windows: the target's width and height.
    vexo::EventPublisher<std::pair<std::int32_t, std::int32_t>>& TargetPainted() {
        return targetPainted_;
    }
    // Fired with 0 on every state change other screens must notice.
    vexo::EventPublisher<std::uint32_t>& MapChanged() { return mapChanged_; }
    vexo::EventPublisher<MapPointerArgs>& PointerDown() { return pointerDown_; }
    vexo::EventPublisher<MapPointerArgs>& PointerMove() { return pointerMove_; }
    vexo::EventPublisher<MapPointerArgs>& PointerUp() { return pointerUp_; }
    vexo::EventPublisher<double>& ScaleChanged() { return scaleChanged_; }

private:
    bool MakeWindow(std::unique_ptr<MapWindowHost> host);
    void RegisterCallbacks();
    void RemoveCallbacks();
    void FirstPaint();
    void OnWindowPainted(HDC* dc);
    void OnTargetPainted(MapTargetPaintArgs args);
    void OnDrawModeQuery(HDC dc, DWORD* mode);
    void OnDrawPhase(const MapWindowHost::GroupFilterArgs& args);
    void OnRouteDrawPhase(HDC dc, DWORD phase);
    void OnLevelQuery(const MapWindowHost::FilterTypeArgs& args);
    void OnObjectQuery(const MapWindowHost::FilterObjectArgs& args);
    void OnPointerDown(MapMessageArgs args);
    void OnPointerMove(MapMessageArgs args);
    void OnPointerUp(MapMessageArgs args);
    // The marker, the raw position and the scale report after the map is painted.
    void DrawOverlays(HDC dc);
    void DrawBlockedRoads(HDC dc);
    void DrawRoute(std::uint32_t style, bool fromMatched, HDC dc);
    void DrawCircle(HDC dc, const GeoPointF& point, std::int32_t radius, COLORREF colour);
    // The point's pixel, through the tilted projection in a 3D view.
    bool ScreenPointOf(const GeoPointF& point, POINT& out);
    void FitArea(GeoRectF area);
    // The union of the bounds of the objects; false when none is found.
    bool streetRect(const std::vector<std::uint32_t>& ids, GeoRectF& out);
    // One step of the interpolation thread: the map follows the point.
    void moveTo(const GeoPointF& point, std::int16_t heading);
    // The view turned and moved so that the point lies at the reference point (under the
    // window lock).
    void CentreAtAnchor(const GeoPointF& point, std::int16_t heading);
    void ApplyView(bool on);
    void ApplyCamera(const Zoom3DEntry& entry, bool switching);
    void ApplyScaleLimits();
    void Scroll(UINT message, WPARAM code);
    void FireMapChanged() { mapChanged_.emit(0); }

    vexo::ConnectionList connections_;
    vexo::EventPublisher<HDC> overlayPainted_;
    vexo::EventPublisher<std::uint32_t> mapPainted_;
    vexo::EventPublisher<std::pair<std::int32_t, std::int32_t>> targetPainted_;
    vexo::EventPublisher<std::uint32_t> mapChanged_;
    vexo::EventPublisher<MapPointerArgs> pointerDown_;
    vexo::EventPublisher<MapPointerArgs> pointerMove_;
    vexo::EventPublisher<MapPointerArgs> pointerUp_;
    vexo::EventPublisher<double> scaleChanged_;
    CountedCriticalSection windowLock_;
    std::unique_ptr<MapWindowHost> host_;
    std::shared_ptr<IMapDrawer> drawer_;
    ZoomTables zoomTables_;
    RECT windowRect_{};
    GeoPointF rawPosition_{-1.0f, -1.0f};
    std::mutex markerLock_; // guards the marker position between the move step and the paint
    GeoPointF markerPosition_{-1.0f, -1.0f};
    std::atomic<bool> nightMode_{false};
    std::atomic<double> markerHeading_{0.0};
    std::atomic<std::int32_t> anchorX_{120};
    std::atomic<std::int32_t> anchorY_{204};

    std::atomic<bool> northUpNow_{true};
    std::atomic<bool> mapReady_{false};
    std::atomic<bool> zoomToRoutePending_{false};
    std::atomic<bool> navigationActive_{false};
    std::atomic<bool> foreignTarget_{false};
    std::atomic<bool> routeIntoContext_{false};
    // Set on the user interface thread, read on the routing manager's event threads.
    std::mutex routeManagerLock_;
    RouteManagerPtr routeManager_;
    std::mutex blockedRoadsLock_; // set on the user interface thread, read by the paint
    std::vector<BlockedRoad> blockedRoads_;
    RouteDrawer routeDrawer_;
    PositionMarker marker_;
    std::vector<std::uint32_t> highlightIds_;
    std::vector<std::vector<GeoPointF>> highlightPolylines_;
    GeoPointF secondMarkerPoint_{-1.0f, -1.0f};
    GeoPointF firstMarkerPoint_{360.0f, 360.0f};
    double lastReportedScale_ = 0.0;
    bool phaseOneDrawn_ = false;
    bool navigatedRouteDrawn_ = false;
    PositionSource positionSource_;
    std::function<StreetIndexPtr()> streetIndexSource_;
    NavLibCoreImpl* facade_ = nullptr;
    std::function<TrafficMessageFeedPtr()> overlayFeedSource_;
    std::wstring overlayFolder_;
    OverlayProviderPtr overlayProvider_;
    TrafficMessageFeedPtr overlayFeed_;
    std::atomic<bool> autoZoom2D_{true};
    std::atomic<bool> autoZoom3D_{true};
    std::atomic<bool> drawRequest_{true};
    std::atomic<bool> labelFlag_{true};
    std::atomic<std::uint32_t> paintMode_{2};
    std::atomic<std::uint32_t> compositorMode_{1};
    COLORREF rawPositionColour_ = 0x00FF00;
    COLORREF markerColourA_ = 0;
    COLORREF markerColourB_ = 0;
    COLORREF markerCompanionA_ = 0;
    COLORREF markerCompanionB_ = 0;
    COLORREF firstMarkerColour_ = 0xFF0000;
    std::int32_t firstMarkerWidth_ = 10;
    COLORREF secondMarkerColour_ = 0xC80000;
    // Not drawn until setMarkerStyleB gives it.
    std::int32_t secondMarkerWidth_ = 0;
    std::atomic<bool> view3D_{false};
    std::atomic<bool> view3DWhileNavigating_{false};
    std::atomic<bool> northUpNavigating_{true};
    std::atomic<bool> navigationMode_{false};
    std::atomic<bool> northUpBrowsing_{true};
    std::atomic<bool> showPosition_{true};
    std::atomic<bool> showRawPosition_{false};
    std::atomic<bool> followPosition_{false};
    std::atomic<float> displayScaleFactor_{1.0f};
    // The text the view was last fitted to, with the centre (micro-degrees) and scale the fit
    // gave; only the user-interface thread reads and writes them.
    std::wstring fittedText_;
    GeoPoint fittedCentre_{0, 0};
    double fittedScale_ = 0.0;
    double minimumScale_ = 0.55;
    double maximumScale_ = 6400.0;
    std::atomic<bool> interpolation10_{true};
    std::atomic<bool> markerSuppressed_{false};
    std::atomic<bool> centered_{false};
    std::atomic<bool> showPois_{true};
    MapInterpolation interpolation_;
};
