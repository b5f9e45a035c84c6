/*
 * Turns the route results of a route manager into segments and hands out the visible ones as
 * polylines. rebuild collects the results and SetRoute builds one segment per route element,
 * mostly as a straight line between two start points. calculateRoute later has prepareSegment
 * fetch the full shape from the map window, but only for segments that are in view and large
 * enough to show it. The segments, their bounds and the polylines are shared state under
 * routeLock_, while drawTargets reads the targets under the manager's own lock.
 */
#include "navlib/RouteDrawer.h"

#include "maprender/IOverlayWindow.h"
#include "maprender/MapProjection.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

namespace {

// An element whose point is not known carries this x.
constexpr float kNoPoint = FLT_MAX;

// Overlap with touching edges not counted.
bool Overlaps(const GeoRectF& a, const GeoRectF& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A segment on the view's edge counts as in it: a straight east-west or north-south segment
// has bounds without height or width, and the view's edges are its outermost pixels on the
// screen (clipped to the world, they lie on the map's outermost roads).
bool Meets(const GeoRectF& segment, const GeoRectF& view) {
    // With the inclusive test, a segment lying flat at y 51.5 still meets a view whose y1 is 51.5;
    // the strict test in Overlaps would drop it.
    return segment.x0 <= view.x1 && view.x0 <= segment.x1 && segment.y0 <= view.y1 &&
           view.y0 <= segment.y1;
}

GeoRectF At(const GeoPointF& p) {
    return GeoRectF{p.x, p.y, p.x, p.y};
}

void Cover(GeoRectF& bounds, const std::list<GeoPointF>& points) {
    for (const GeoPointF& p : points)
        bounds.Extend(p);
}

// The part of the current element's shape the route covers.
std::list<GeoPointF> PointsOf(Route& route) {
    const RouteElement* element = route.GetCurrent();
    std::vector<GeoPointF> shape = element->shape;
    if (shape.empty())
        route.GetShapeOf(
            TaggedGeoPointF{element->startPoint.x, element->startPoint.y, element->linkId}, shape);
    // The start point stands in when no shape is found, so the list is never empty. SetRoute takes
    // front and back of these points without checking.
    if (shape.empty())
        shape.push_back(element->startPoint);
    return std::list<GeoPointF>(shape.begin(), shape.end());
}

class RouteLockGuard {
public:
    // Does not enter the lock: Enter must have been called just before, and the guard only leaves
    // it on every way out of the scope.
    explicit RouteLockGuard(CountedCriticalSection& lock) : lock_(lock) {}
    ~RouteLockGuard() { lock_.Leave(); }
    RouteLockGuard(const RouteLockGuard&) = delete;
    RouteLockGuard& operator=(const RouteLockGuard&) = delete;

private:
    CountedCriticalSection& lock_;
};

} // namespace

RouteDrawer::RouteDrawer() {
    OutputDebugStringW(L"Constructor RouteDrawer\n");
}

RouteDrawer::~RouteDrawer() {
    OutputDebugStringW(L"Destructor RouteDrawer\n");
}

void RouteDrawer::Enter(const wchar_t* who) {
    // The busy test only writes a debug line. The call below still waits for the lock.
    if (routeLock_.IsBusy())
        OutputDebugStringW(
            (std::wstring(L"RouteDrawer::") + who + L" - m_csRoute is busy...\n").c_str());
    routeLock_.Enter();
}

void RouteDrawer::SetMapWindow(IOverlayWindow* window) {
    Enter(L"SetMapWindow");
    RouteLockGuard guard(routeLock_);
    window_ = window;
    if (window == nullptr)
        segments_.clear();
}

void RouteDrawer::setRouteManager(const RouteManagerPtr& routeManager) {
    {
        // The scope ends before rebuild, which enters the manager's lock. On this path the two
        // locks are never held together.
        Enter(L"setRouteManager");
        RouteLockGuard guard(routeLock_);
        routeManager_ = routeManager;
    }
    rebuild();
}

RouteManagerPtr RouteDrawer::getRouteManager() {
    Enter(L"getRouteManager");
    RouteLockGuard guard(routeLock_);
    return routeManager_;
}

void RouteDrawer::rebuild() {
    ClearRoute();
    const RouteManagerPtr routeManager = getRouteManager();
    if (!routeManager)
        return;
    std::vector<RouteResult> results;
    {
        // The results are gathered under the manager's lock and the segments built after it is
        // left, so the map lookups in SetRoute do not hold up the manager.
        CountedCriticalSection& lock = routeManager->lock();
        lock.Enter();
        if (nextLegOnly_) {
            if (IRouteTarget* next = routeManager->getNextTarget())
                results.push_back(next->getRouteResult());
        } else {
            for (std::size_t i = 0; i < routeManager->getTargetCount(); ++i) {
                IRouteTarget* target = routeManager->getTarget(i);
                // Legs to targets already reached are left out, so the drawn route begins with the
                // leg now being driven.
                if (target != nullptr && !target->isReached())
                    results.push_back(target->getRouteResult());
            }
        }
        lock.Leave();
    }
    SetRoute(results);
}

void RouteDrawer::ClearSegments() {
    segments_.clear();
    polylines_.clear();
}

void RouteDrawer::ClearRoute() {
    Enter(L"ClearRoute");
    RouteLockGuard guard(routeLock_);
    ClearSegments();
}

bool RouteDrawer::HasRoute() {
    Enter(L"HasRoute");
    RouteLockGuard guard(routeLock_);
    return !segments_.empty();
}

GeoRectF RouteDrawer::getBounds() {
    Enter(L"getBounds");
    RouteLockGuard guard(routeLock_);
    // Clearing the route does not reset bounds_, so an empty route answers with a zero rectangle
    // instead of the old one.
    return segments_.empty() ? GeoRectF{0.0f, 0.0f, 0.0f, 0.0f} : bounds_;
}

GeoPointF RouteDrawer::getStartPoint() {
    Enter(L"getStartPoint");
    RouteLockGuard guard(routeLock_);
    // SetRoute stores this at its end; clearing the route leaves the old point in place.
    return startPoint_;
}

GeoPointF RouteDrawer::getEndPoint() {
    Enter(L"getEndPoint");
    RouteLockGuard guard(routeLock_);
    return endPoint_;
}

bool RouteDrawer::SetRoute(const std::vector<RouteResult>& results) {
    Enter(L"SetRoute");
    RouteLockGuard guard(routeLock_);
    ClearSegments();
    if (window_ == nullptr || results.empty())
        return false;
    // Starts inside out, so the first Union replaces all four sides.
    bounds_ = GeoRectF{180.0f, 180.0f, -180.0f, -180.0f};
    for (const RouteResult& result : results) {
        RoutePtr route = result.getRouteGeometry();
        if (!route || !route->IsValid())
            return false;
        Segment first;
        first.elementId = route->GetCurrent()->linkId;
        // The route may begin partway along its first element. Marked as prepared, the segment
        // keeps its own points and is never replaced by the element's full shape from the map.
        first.prepared = 1;
        first.bounds = At(route->GetCurrent()->startPoint);
        first.points = PointsOf(*route);
        Cover(first.bounds, first.points);
        bounds_.Union(first.bounds);
        segments_.push_back(std::move(first));

        route->Next();
        // A route of a single element is complete with the segment just added.
        if (!route->IsValid())
            continue;
        GeoPointF prev = route->GetCurrent()->startPoint;
        for (;;) {
            Segment segment;
            segment.elementId = route->GetCurrent()->linkId;
            segment.bounds = At(prev);
            // Whatever the last element covers of its own shape.
            std::list<GeoPointF> own = PointsOf(*route);
            // The element's own points had to be read before this step, since PointsOf looks at
            // the current element. Whether it was the last one is known only afterwards.
            route->Next();
            if (!route->IsValid()) {
                segment.prepared = 1;
                segment.points = std::move(own);
                Cover(segment.bounds, segment.points);
                bounds_.Union(segment.bounds);
                segments_.push_back(std::move(segment));
                break;
            }
            GeoPointF p = route->GetCurrent()->startPoint;
            // A straight line is enough for now; calculateRoute fetches the full shape if the
            // segment is seen at a size where it matters.
            segment.points = {prev, p};
            Cover(segment.bounds, segment.points);
            if (p.x == kNoPoint) {
                // The next element has no point of its own: this segment's full shape
                // gives the point where it ends.
                segment.points = {prev};
                // The bounds were just stretched to the placeholder coordinate and must be reset.
                // The single point prev tells prepareSegment at which end the segment starts.
                segment.bounds = At(prev);
                if (prepareSegment(segment) && !segment.points.empty())
                    p = segment.points.back();
                else
                    p = prev;
            }
            bounds_.Union(segment.bounds);
            segments_.push_back(std::move(segment));
            // The next segment starts where this one ended, which keeps the route connected.
            prev = p;
        }
    }
    if (segments_.empty())
        return false;
    // Each stored segment has at least one point, so front and back are valid here.
    startPoint_ = segments_.front().points.front();
    endPoint_ = segments_.back().points.back();
    return true;
}

bool RouteDrawer::prepareSegment(Segment& segment) {
    // Callers hold routeLock_, since both the segment and bounds_ are changed. A false result
    // leaves the segment as it was.
    if (segment.prepared != 0)
        return true;
    OverlayDrawObject object;
    // The lookup uses only the low 28 bits of the id: 0x30001234 is asked for as 0x00001234. The
    // segment itself keeps the full id, which calculateRoute compares with the matched element.
    if (window_ == nullptr || !window_->GetMapObject(segment.elementId & 0x0FFFFFFF, object) ||
        object.points.empty())
        return false;
    segment.bounds = object.bounds;
    // The full shape can bulge beyond the straight line, so the route's bounds must grow with it,
    // or calculateRoute could reject a view that shows only the bulge.
    bounds_.Union(segment.bounds);
    const GeoPointF s = segment.points.empty() ? object.points.front() : segment.points.front();
    const GeoPointF& first = object.points.front();
    const GeoPointF& last = object.points.back();
    // The map stores a shape in its own direction, which may be against the route. If the segment
    // starts at (8.0, 50.0) and the shape runs from (8.2, 50.1) to (8.0, 50.0), the distances are
    // 0.3 and 0, so the points are taken in reverse. A tie keeps the map's order.
    const double dFirst = std::fabs(static_cast<double>(first.x) - s.x) +
                          std::fabs(static_cast<double>(first.y) - s.y);
    const double dLast =
        std::fabs(static_cast<double>(last.x) - s.x) + std::fabs(static_cast<double>(last.y) - s.y);
    if (dFirst <= dLast)
        segment.points.assign(object.points.begin(), object.points.end());
    else
        segment.points.assign(object.points.rbegin(), object.points.rend());
    segment.prepared = 1;
    return true;
}

void RouteDrawer::calculateRoute(Polylines& out, bool fromMatched) {
    Enter(L"calculateRoute");
    RouteLockGuard guard(routeLock_);
    polylines_.clear();
    out.clear();
    if (window_ == nullptr || segments_.empty())
        return;
    const GeoRectF view = window_->GetVisibleArea();
    const double viewWidth = static_cast<double>(view.x1) - view.x0;
    const double viewHeight = static_cast<double>(view.y1) - view.y0;
    // Also keeps the divisions by the view's width and height further down away from zero.
    if (!Overlaps(view, bounds_) || viewWidth <= 0.0 || viewHeight <= 0.0)
        return;
    RECT client{};
    GetClientRect(window_->GetHandle(), &client);
    const bool perspective = window_->IsPerspective();

    std::size_t start = 0;
    if (fromMatched && matchedElement_ != -1) {
        const auto matched = static_cast<std::uint32_t>(matchedElement_.load());
        // A matched element that is not on the route gives no polylines at all. Otherwise drawing
        // starts one segment earlier: a match at index 5 starts at 4, and one at index 0 stays
        // there.
        while (start < segments_.size() && segments_[start].elementId != matched)
            ++start;
        if (start == segments_.size())
            return;
        if (start > 0)
            --start;
    }
    std::vector<GeoPointF> current;
    bool open = false;
    for (std::size_t i = start; i < segments_.size(); ++i) {
        Segment& segment = segments_[i];
        if (Meets(segment.bounds, view)) {
            open = true;
            const double width = static_cast<double>(segment.bounds.x1) - segment.bounds.x0;
            const double height = static_cast<double>(segment.bounds.y1) - segment.bounds.y0;
            // Estimates the segment's size in pixels. With 480 pixels across a view 0.02 wide, a
            // segment 0.0001 wide covers 2.4 pixels and gets its full shape; one of 0.00005 covers
            // 1.2, and its two ends will do. In perspective the scale varies over the picture, so
            // the estimate is not used.
            if (perspective || client.right / viewWidth * width > 2.0 ||
                client.bottom / viewHeight * height > 2.0) {
                // The result can be ignored: on failure the segment still has the points it was
                // built with.
                prepareSegment(segment);
                current.insert(current.end(), segment.points.begin(), segment.points.end());
            } else if (!segment.points.empty()) {
                current.push_back(segment.points.front());
                current.push_back(segment.points.back());
            }
        } else if (open && current.size() > 1) {
            // A segment out of view ends the run, so no line is drawn across the gap to the place
            // where the route comes back into view.
            polylines_.push_back(std::move(current));
            current.clear();
            open = false;
        }
    }
    // A run that reaches the end of the route has no segment after it to close it.
    if (current.size() > 1)
        polylines_.push_back(std::move(current));
    out = polylines_;
}

void RouteDrawer::drawTargets(HDC dc) {
    const RouteManagerPtr routeManager = getRouteManager();
    if (!routeManager || window_ == nullptr)
        return;
    MapProjection* projection = window_->LockProjection();
    // Working on a copy lets the window's projection be unlocked before any drawing starts. This
    // comes before the pens are created, so the early return has none to delete.
    std::unique_ptr<MapProjection> copy = projection != nullptr ? projection->Clone() : nullptr;
    window_->UnlockProjection(false);
    if (copy == nullptr)
        return;
    HPEN red = CreatePen(PS_SOLID, 16, RGB(255, 0, 0));
    HPEN yellow = CreatePen(PS_SOLID, 16, RGB(255, 255, 0));
    HPEN blue = CreatePen(PS_SOLID, 16, RGB(0, 0, 255));
    HPEN cyan = CreatePen(PS_SOLID, 16, RGB(0, 255, 255));
    auto ring = [&](IRouteTarget* target, HPEN outside, HPEN inside) {
        GeoPointF position{};
        if (target == nullptr || !target->getPosition(position))
            return;
        // The projection takes micro degrees, and its result is divided by 100 to get window
        // pixels.
        const PixelPoint p = DividePointBy100(copy->GeoToScreen(DegreesToMicroDegrees(position)));
        HGDIOBJ previous = SelectObject(dc, outside);
        // The 16 pixel pen reaches 8 beyond the radius of 6, out to 14. The second circle reaches
        // 4 + 8 = 12, which leaves a rim of about 2 pixels in the outside colour.
        Ellipse(dc, p.x - 6, p.y - 6, p.x + 6, p.y + 6);
        SelectObject(dc, inside);
        Ellipse(dc, p.x - 4, p.y - 4, p.x + 4, p.y + 4);
        // A pen must not be selected in the device context when it is deleted, so the previous one
        // goes back after each ring.
        SelectObject(dc, previous);
    };
    CountedCriticalSection& lock = routeManager->lock();
    // Held while drawing, because the target pointers come straight from the manager.
    lock.Enter();
    for (std::size_t i = 0; i < routeManager->getTargetCount(); ++i) {
        IRouteTarget* target = routeManager->getTarget(i);
        ring(target, red, yellow);
        // ring skips a null target by itself, but the via list needs its own test. Via rings come
        // after their target's and cover it where they overlap.
        if (target != nullptr)
            for (IRouteTarget* via : target->getViaTargets())
                ring(via, blue, cyan);
    }
    lock.Leave();
    DeleteObject(red);
    DeleteObject(yellow);
    DeleteObject(blue);
    DeleteObject(cyan);
}
