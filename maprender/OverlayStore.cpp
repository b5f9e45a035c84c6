/*
 * Keeps one record per traffic message and one per parking id, and draws both kinds onto the map
 * window. The path pass projects each visible traffic item into its screenPath; the sign pass and
 * the tap test read that list, so within a drawing DrawTrafficPaths has to come before
 * DrawTrafficSigns. Parking objects are instead fetched from the window and projected anew at each
 * drawing. Methods that change a record copy its bounds under the lock and invalidate the window
 * only after letting go, because the record may be gone by then.
 */
#include "maprender/OverlayStore.h"

#include "framework/core/CriticalSectionGuard.h"
#include "maprender/IOverlayWindow.h"
#include "maprender/ITrafficMessage.h"
#include "maprender/MapProjection.h"
#include "maprender/OverlayGeometry.h"
#include "maprender/ParkingData.h"
#include "maprender/SignBitmapCache.h"
#include "maprender/TrafficArrow.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <cmath>

namespace {

// Clears the top four bits of an element, so 0x30000012 becomes the object id 0x12.
constexpr std::uint32_t kIdMask = 0x0FFFFFFFu;
// Margins of the invalidation around a changed item, in pixels.
constexpr SIZE kTrafficMargin{60, 60};
constexpr SIZE kParkingMargin{8, 8};
// The pen of the arrows (COLORREF red).
constexpr COLORREF kArrowColour = 0x000000FFu;
constexpr COLORREF kWhite = 0x00FFFFFFu;

// An item none of whose map objects was found keeps the start bounds, which lie nowhere
// on the screen: there is nothing to invalidate.
void InvalidateItemArea(const GeoRectF& bounds, IOverlayWindow& window) {
    if (bounds.x0 <= bounds.x1 && bounds.y0 <= bounds.y1)
        OverlayGeometry::InvalidateGeoArea(bounds, window, kTrafficMargin);
}

bool SamePixel(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// The coordinates are widened before the subtraction, so that two points far apart cannot overflow
// a 32-bit difference.
double Distance(POINT a, POINT b) {
    const std::int64_t dx = std::int64_t{a.x} - b.x, dy = std::int64_t{a.y} - b.y;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

// Drops a point only when it equals the one just before it: (5,5), (5,5), (6,5), (5,5) leaves
// three points. Neighbouring points of a list therefore differ, while a path may still return to
// an earlier pixel.
void AppendPixel(std::vector<POINT>& points, POINT p) {
    if (points.empty() || !SamePixel(points.back(), p))
        points.push_back(p);
}

// The screen points of a path as the window's segments give them: the parts in front of the
// viewer of a tilted view, each run of kept segments starting with its first point, so that
// no point behind the viewer is mirrored onto the map.
template <class Path>
void AppendVisibleSegments(IOverlayWindow& window, const Path& path, std::vector<POINT>& points) {
    bool previousVisible = false;
    // Writing the condition as i + 1 keeps an empty path from wrapping around the unsigned size. A
    // path of one point has no segment and adds nothing.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        POINT a, b;
        if (!window.GeoSegmentToScreen(path[i], path[i + 1], a, b)) {
            previousVisible = false;
            continue;
        }
        // Within a run the start of a segment is the end of the one before and is already stored.
        // With segments 0 and 2 kept and 1 rejected, the list receives both ends of segment 0,
        // then both ends of segment 2.
        if (!previousVisible)
            AppendPixel(points, a);
        AppendPixel(points, b);
        previousVisible = true;
    }
}

// A projection point in hundredths of a pixel to pixels, through the given mapping.
template <typename Map> POINT MapPixel(POINT p, Map map) {
    const ScreenPoint mapped = map(ScreenPoint{p.x * 100, p.y * 100});
    const PixelPoint pixel = DividePointBy100(mapped);
    return POINT{pixel.x, pixel.y};
}

// A missing projection counts as out of view, so callers skip the drawing instead of using a null
// pointer.
bool InView(const MapProjection* projection, POINT p) {
    return projection != nullptr && projection->IsPixelInView(PixelPoint{p.x, p.y});
}

} // namespace

void OverlayStore::AddTrafficMessage(const ITrafficMessage& message, IOverlayWindow& window) {
    GeoRectF bounds;
    {
        CriticalSectionGuard guard(lock_);
        const std::uint32_t id = message.GetId();
        if (traffic_.count(id) != 0)
            return;
        // The map creates an empty item here and Build fills it in place, still under the lock, so
        // no drawing can meet a half-built item.
        TrafficOverlayItem& item = traffic_[id];
        item.Build(message, window);
        bounds = item.bounds;
    }
    InvalidateItemArea(bounds, window);
}

void OverlayStore::RemoveTrafficMessage(const ITrafficMessage& message, IOverlayWindow& window) {
    GeoRectF bounds;
    {
        CriticalSectionGuard guard(lock_);
        auto found = traffic_.find(message.GetId());
        if (found == traffic_.end())
            return;
        // The bounds have to be copied before the erase, which destroys the item that holds them.
        bounds = found->second.bounds;
        traffic_.erase(found);
    }
    InvalidateItemArea(bounds, window);
}

// Works in two steps: the geographic bounds sort out items far from the tap, then the vertices
// left by the latest path pass are compared in pixels. An item that has not been drawn yet has no
// vertices and cannot be hit.
std::wstring OverlayStore::HitTest(IOverlayWindow& window, const RECT& hit) {
    CriticalSectionGuard guard(lock_);
    const GeoPointF a = window.ScreenToGeo(POINT{hit.left, hit.top});
    const GeoPointF b = window.ScreenToGeo(POINT{hit.right, hit.bottom});
    GeoRectF tap{a.x, a.y, b.x, b.y};
    // Converted screen corners need not come out in ascending order, since screen y grows
    // downwards; the overlap test below needs the lower value first.
    tap.Normalize();
    for (const auto& [id, item] : traffic_) {
        const GeoRectF& r = item.bounds;
        if (!(tap.x0 <= r.x1 && tap.x1 >= r.x0 && tap.y0 <= r.y1 && tap.y1 >= r.y0))
            continue;
        // Only vertices count, not the lines between them. A rectangle from 97 to 103 accepts the
        // pixels 97 to 102.
        for (const POINT& p : item.screenPath)
            if (p.x >= hit.left && p.x < hit.right && p.y >= hit.top && p.y < hit.bottom)
                return item.text;
    }
    return std::wstring();
}

void OverlayStore::DrawTrafficPaths(IOverlayWindow& window, HDC) {
    CriticalSectionGuard guard(lock_);
    const GeoRectF visible = window.GetVisibleArea();
    for (auto& [id, item] : traffic_) {
        if (!OverlayGeometry::Intersects(visible, item.bounds))
            continue;
        // Emptied first because the list still holds the pixels of the previous drawing. Items
        // outside the visible area keep their old list, which is why the sign pass repeats the
        // same bounds test before reading it.
        item.screenPath.clear();
        AppendVisibleSegments(window, item.path, item.screenPath);
        const std::vector<GeoPointF> points(item.path.begin(), item.path.end());
        window.SetOverlayPolyline(item.styleFlag != 0 ? kFlowPolylineId : kOtherPolylineId, points);
    }
}

void OverlayStore::DrawTrafficSigns(IOverlayWindow& window, HDC dc, SignBitmapCache& signs) {
    CriticalSectionGuard guard(lock_);
    const GeoRectF visible = window.GetVisibleArea();
    // A scale of exactly 400 still draws.
    if (window.GetScale() > kMaxSignScale)
        return;
    for (const auto& [id, item] : traffic_) {
        if (!OverlayGeometry::Intersects(visible, item.bounds))
            continue;
        const std::vector<POINT>& path = item.screenPath;
        const int n = static_cast<int>(path.size());
        // An arrow needs two points for its direction; a path wholly behind the viewer leaves
        // none.
        if (n < 2)
            continue;
        // Width 0 gives a pen one pixel wide at any mapping. It outlines the arrows, and the black
        // brush fills them.
        HPEN pen = CreatePen(PS_SOLID, 0, kArrowColour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));

        // Walking back from the end: an arrow whose tip is the last point, the signs 90
        // pixels before it, the next arrow 90 pixels before those, and so on; each arrow's
        // direction and the signs' place wait for a vertex 30 (first arrow) or 40 pixels
        // further back.
        int anchor = n - 1;
        // On a straight path with a vertex every 10 pixels, measured back from the end: the first
        // arrow has its tip at 0 and takes its direction from 30. Then 90 pixels are skipped to
        // 120, where the signs go once the vertex at 160 is reached. Another 90 pixels lead to
        // 250, the tip of the next arrow, directed from 290.
        int candidate = n - 2;
        double threshold = 30.0;
        bool arrowNext = true;
        bool signsDrawn = false;
        while (candidate >= 0) {
            const double length = Distance(path[candidate], path[anchor]);
            if (length < threshold) {
                --candidate;
                continue;
            }
            // The gap is complete: this vertex becomes the next place to draw at, and the search
            // goes on for one at least 40 pixels behind it. The exact comparison of doubles works
            // because threshold only ever receives the literals 30, 40 and 90.
            if (threshold == 90.0) {
                anchor = candidate;
                threshold = 40.0;
                --candidate;
                continue;
            }
            if (arrowNext) {
                DrawArrow(window, dc, item, path[candidate], path[anchor]);
            } else {
                DrawSigns(window, dc, signs, item, path[anchor]);
                signsDrawn = true;
            }
            threshold = 90.0;
            arrowNext = !arrowNext;
            anchor = candidate;
            --candidate;
        }
        // The threshold is unchanged only if no vertex lay 30 pixels or more from the end. Such a
        // short path gets one arrow from its first to its last point.
        if (threshold == 30.0)
            DrawArrow(window, dc, item, path[0], path[n - 1]);
        // A path too short to reach the sign step shows its signs at its start.
        if (!signsDrawn)
            DrawSigns(window, dc, signs, item, path[0]);

        // The old objects go back into the device context before the pen is deleted, since GDI
        // must not delete a selected pen.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
    }
}

void OverlayStore::DrawSigns(IOverlayWindow& window, HDC dc, SignBitmapCache& signs,
                             const TrafficOverlayItem& item, POINT at) {
    POINT position = at;
    const bool locked = window.IsPerspective();
    MapProjection* projection = locked ? window.LockProjection() : nullptr;
    for (const std::wstring& name : item.signNames) {
        // The test uses the anchor and not the moving position, so a row of signs is shown or left
        // out as a whole.
        if (locked && !InView(projection, at))
            continue;
        const MaskedBitmap& bitmap = signs.Lookup(name);
        bitmap.DrawCentered(dc, position);
        // Signs line up to the right: with widths of 20 and the anchor at x = 100, the centres lie
        // at 100 and 120 and the pictures touch.
        position.x += bitmap.Width();
    }
    if (locked)
        window.UnlockProjection(false);
}

// In a tilted view both ends are mapped to the flat view, the arrow is built there, and its
// corners are mapped back, so that the arrow is foreshortened like the road beneath it.
void OverlayStore::DrawArrow(IOverlayWindow& window, HDC dc, const TrafficOverlayItem& item,
                             POINT from, POINT tip) {
    const bool perspective = window.IsPerspective();
    if (perspective) {
        MapProjection* projection = window.LockProjection();
        if (!InView(projection, from) || !InView(projection, tip)) {
            window.UnlockProjection(false);
            return;
        }
        auto toFlat = [projection](ScreenPoint p) { return projection->PerspectiveToFlat(p); };
        from = MapPixel(from, toFlat);
        tip = MapPixel(tip, toFlat);
        window.UnlockProjection(false);
    }
    std::vector<POINT> polygon = TrafficArrow::Build(from, tip, item.singleDirection != 0);
    if (perspective) {
        MapProjection* projection = window.LockProjection();
        if (projection != nullptr) {
            auto toView = [projection](ScreenPoint p) { return projection->FlatToPerspective(p); };
            for (POINT& p : polygon)
                p = MapPixel(p, toView);
        }
        window.UnlockProjection(false);
    }
    Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
}

void OverlayStore::SetParkingOccupancy(std::uint32_t parkingId, std::uint32_t code,
                                       ParkingData& parking, IOverlayWindow& window) {
    GeoRectF bounds;
    {
        CriticalSectionGuard guard(lock_);
        // A reference into the map, so the new overlay assigned below is stored at once. Its
        // objects are collected only at the first code; later codes change just the occupancy.
        std::shared_ptr<ParkingLotOverlay>& overlay = parking_[parkingId];
        if (!overlay) {
            overlay = std::make_shared<ParkingLotOverlay>();
            parking.BuildOverlay(*overlay, parkingId, window);
        }
        overlay->occupancy = ParkingLotOverlay::OccupancyOfCode(code);
        bounds = overlay->bounds;
    }
    OverlayGeometry::InvalidateGeoArea(bounds, window, kParkingMargin);
}

void OverlayStore::DrawParking(IOverlayWindow& window, HDC dc) {
    CriticalSectionGuard guard(lock_);
    const GeoRectF visible = window.GetVisibleArea();
    for (const auto& [id, overlay] : parking_) {
        std::uint32_t colour = 0;
        // An occupancy without a colour leaves the whole lot undrawn.
        if (!ParkingLotOverlay::ColourOfOccupancy(overlay->occupancy, colour))
            continue;
        for (std::uint32_t element : overlay->elements)
            DrawParkingObject(window, dc, *overlay, colour, visible, element);
    }
}

void OverlayStore::DrawParkingObject(IOverlayWindow& window, HDC dc,
                                     const ParkingLotOverlay& overlay, std::uint32_t colour,
                                     const GeoRectF& visible, std::uint32_t element) {
    const std::uint32_t id = element & kIdMask;
    OverlayDrawObject object;
    if (!window.GetMapObject(id, object) || !OverlayGeometry::Intersects(object.bounds, visible) ||
        object.points.empty())
        return;
    std::vector<POINT> points;
    POINT a, b;
    if (!window.IsPerspective()) {
        for (const GeoPointF& p : object.points)
            AppendPixel(points, window.GeoToScreen(p));
    } else if (object.points.size() == 1) {
        // A single point has no real segment, so it is passed as both ends of one to learn whether
        // it lies in front of the viewer.
        if (!window.GeoSegmentToScreen(object.points[0], object.points[0], a, b))
            return;
        AppendPixel(points, a);
    } else {
        AppendVisibleSegments(window, object.points, points);
        if (points.empty())
            return;
    }
    // Only lines take the occupancy colour; points and areas are filled white without an outline.
    switch (object.typeClass) {
    case 0: {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Ellipse(dc, points[0].x - 4, points[0].y - 4, points[0].x + 4, points[0].y + 4);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        break;
    }
    case 1: {
        auto range = overlay.partialRanges.find(id);
        if (range != overlay.partialRanges.end() && points.size() > 1)
            points =
                ParkingLotOverlay::CutToRange(points, range->second.first, range->second.second);
        const double scale = window.GetScale();
        // The width shrinks as the scale grows but stays at 20 or more: scale 0.5 gives 80, scale
        // 1 gives 40, and scale 4 would give 10 and is raised to 20.
        const int width = std::max(10 * static_cast<int>(4.0 / scale + 0.5), 20);
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Polyline(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        break;
    }
    case 2: {
        HBRUSH brush = CreateSolidBrush(kWhite);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        break;
    }
    default:
        break;
    }
}

std::size_t OverlayStore::GetTrafficItemCount() {
    CriticalSectionGuard guard(lock_);
    return traffic_.size();
}

bool OverlayStore::GetTrafficItem(std::uint32_t id, TrafficOverlayItem& out) {
    CriticalSectionGuard guard(lock_);
    auto found = traffic_.find(id);
    if (found == traffic_.end())
        return false;
    // Copied under the lock, so the caller can read the item after another thread has removed it.
    out = found->second;
    return true;
}

bool OverlayStore::GetParkingOverlay(std::uint32_t parkingId, ParkingLotOverlay& out) {
    CriticalSectionGuard guard(lock_);
    auto found = parking_.find(parkingId);
    if (found == parking_.end())
        return false;
    // Copies the overlay and not the shared pointer, so a later occupancy code does not change
    // what the caller holds.
    out = *found->second;
    return true;
}
