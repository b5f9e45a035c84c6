/*
 * Walks a shape's points in order and asks the graph at each one whether a crossing there carries
 * either id of the link. CutToLink does the walk and the cut, CrossingCarries the lookup. The
 * points are replaced only once both ends are found.
 */
#include "routing/LinkShape.h"

#include "framework/geo/GeoMath.h"
#include "routing/Crossing.h"
#include "routing/LinkIterator.h"
#include "routing/RoutingGraph.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Whether a crossing of section 0 at the point carries the link.
bool CrossingCarries(RoutingGraph& graph, const GeoPointF& point, std::uint32_t linkId) {
    GeoRectF square{0, 0, 0, 0};
    GeoRectAroundPoint(square, point, 2);
    for (CrossingPtr c = graph.QueryArea(square, 0); c && c->IsValid(); c->Next()) {
        const GeoPointF at = c->GetCoordinates();
        // The area query only preselects; this distance decides whether the crossing belongs to
        // the point.
        if (FlatDistance(at, point.x, point.y) > LinkShape::kCrossingTolerance) {
            continue;
        }
        const std::uint32_t count = c->GetLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            const LinkIteratorPtr link = graph.OpenAllLinks(*c, static_cast<std::uint8_t>(i), 0);
            if (link && link->GetLinkId() == linkId) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool LinkShape::CutToLink(RoutingGraph& graph, std::uint32_t linkId,
                          std::vector<GeoPointF>& points) {
    // A road leaves its first crossing by its even id and its second by the odd one.
    const std::uint32_t first = linkId & ~1u;
    // Ids 40 and 41 both give the pair 40 and 41, so either one cuts the same piece.
    const std::uint32_t second = first | 1u;
    std::size_t from = kNotFound;
    std::size_t to = kNotFound;
    for (std::size_t i = 0; i < points.size() && (from == kNotFound || to == kNotFound); ++i) {
        // The else keeps one point from serving as both ends: on a closed shape the first point
        // can give one end and the last point the other.
        if (from == kNotFound && CrossingCarries(graph, points[i], first)) {
            from = i;
        } else if (to == kNotFound && CrossingCarries(graph, points[i], second)) {
            to = i;
        }
    }
    if (from == kNotFound || to == kNotFound) {
        return false;
    }
    // The shape may be digitised against the id order: from 7 and to 3 keep points 3 to 7, five in
    // all.
    const std::size_t a = std::min(from, to);
    const std::size_t b = std::max(from, to);
    std::vector<GeoPointF> piece(points.begin() + static_cast<std::ptrdiff_t>(a),
                                 points.begin() + static_cast<std::ptrdiff_t>(b) + 1);
    points.swap(piece);
    return true;
}
