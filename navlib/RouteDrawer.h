#pragma once
// Turns the calculated legs of a route into the polylines (degrees) the map window draws
// over the map, and draws the route's targets as rings. The route is split into one segment
// per element; a segment carries only its two end points until it is visible and large
// enough on screen, when the element's full shape is fetched from the window's map once.
//
// The map control sets the route from the routing manager's event threads and asks for the
// polylines while painting: one lock guards the segments, bounds and polylines.

#include "framework/core/CountedCriticalSection.h"
#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"
#include "navlib/IRouteManager.h"
#include "navlib/records/RouteResult.h"
#include "platform/gdi/Gdi.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

class IOverlayWindow;

class RouteDrawer {
public:
    using Polylines = std::vector<std::vector<GeoPointF>>;

    RouteDrawer();
    virtual ~RouteDrawer();
    RouteDrawer(const RouteDrawer&) = delete;
    RouteDrawer& operator=(const RouteDrawer&) = delete;

    // The window whose view is drawn and whose map gives the elements' shapes; null clears
    // the route too.
    void SetMapWindow(IOverlayWindow* window);
    void setRouteManager(const RouteManagerPtr& routeManager);
    RouteManagerPtr getRouteManager();
    // Builds the segments again from the route manager's legs of the targets not reached,
    // or the next target's leg alone.
    void rebuild();
    // False, with no segments left, without a window or results; false too at a result
    // without a route, keeping the segments of the results before it.
    bool SetRoute(const std::vector<RouteResult>& results);
    void ClearRoute();
    bool HasRoute();
    // All zero without a route.
    GeoRectF getBounds();
    GeoPointF getStartPoint();
    GeoPointF getEndPoint();
    // The polylines of the part of the route in the current view; with fromMatched they start
    // one segment before the matched element (at the first with none).
    void calculateRoute(Polylines& out, bool fromMatched);
    // Rings at every target and intermediate target: red and yellow, blue and cyan.
    void drawTargets(HDC dc);

    void setMatchedElement(std::int32_t element) { matchedElement_ = element; }
    void setNextLegOnly(bool on) { nextLegOnly_ = on; }

private:
    struct Segment {
        GeoRectF bounds;
        std::list<GeoPointF> points;
        std::uint32_t elementId = 0;
        std::uint8_t prepared = 0;
    };
    // Takes the route lock, writing the trace when another thread holds it.
    void Enter(const wchar_t* who);
    bool prepareSegment(Segment& segment);
    void ClearSegments();

    IOverlayWindow* window_ = nullptr;
    std::vector<Segment> segments_;
    CountedCriticalSection routeLock_;
    GeoRectF bounds_{0.0f, 0.0f, 0.0f, 0.0f};
    GeoPointF startPoint_{0.0f, 0.0f};
    GeoPointF endPoint_{0.0f, 0.0f};
    Polylines polylines_;
    std::atomic<std::int32_t> matchedElement_{-1};
    RouteManagerPtr routeManager_;
    std::atomic<bool> nextLegOnly_{false};
};
