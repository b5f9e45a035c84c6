#include "maprender/AttributeHighlights.h"

#include "mapdata/dataset/MapDataset.h"
#include "maprender/DatasetRoadQuery.h"
#include "maprender/MapProjection.h"
#include "maprender/MapViewParameters.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <vector>

namespace {

constexpr float kMaxScale = 16.0f;
constexpr int kPenWidth = 4;
constexpr int kDotRadius = 6;

struct EndBits {
    std::uint32_t start, end, start2, end2;
};

// The end-segment highlights of the first two colours.
constexpr EndBits kFirstEnds = {0x00008000, 0x00010000, 0x00020000, 0x00040000};
constexpr EndBits kFirstEnds2 = {0x04000000, 0x08000000, 0x10000000, 0x20000000};
constexpr EndBits kSecondEnds = {0x00200000, 0x00400000, 0x00800000, 0x01000000};
// The whole-road highlights of the last three colours.
constexpr std::uint32_t kWholeRoadBits[] = {0x40000000, 0x00080000, 0x00100000};

POINT Pixel(const ScreenPoint& p) {
    const PixelPoint px = DividePointBy100(p);
    return POINT{px.x, px.y};
}

} // namespace

void DrawAttributeHighlights(MapDataset& dataset, HDC dc, const MapProjection& projection,
                             float scale, const MapViewParameters& parameters,
                             const GeoRect& rect) {
    if (!dataset.HasDatabase())
        return;
    DatasetRoadQuery roads(dataset);
    DrawAttributeHighlights(roads, dc, projection, scale, parameters.highlightColors, rect);
}

void DrawAttributeHighlights(IRoadQuery& roads, HDC dc, const MapProjection& projection,
                             float scale, const HighlightColours& colours, const GeoRect& rect) {
    bool any = false;
    for (COLORREF colour : colours)
        any = any || colour != 0;
    if (!any || !(scale < kMaxScale))
        return;
    roads.ForEachRoad(rect, [&](const IMapObject& road) {
        if (colours[0] != 0) {
            for (const EndBits& bits : {kFirstEnds, kFirstEnds2})
                DrawEndSegmentHighlights(roads, dc, projection, bits.start, bits.end, bits.start2,
                                         bits.end2, road, colours[0]);
        }
        if (colours[1] != 0)
            DrawEndSegmentHighlights(roads, dc, projection, kSecondEnds.start, kSecondEnds.end,
                                     kSecondEnds.start2, kSecondEnds.end2, road, colours[1]);
        for (std::size_t i = 0; i < 3; ++i)
            if (colours[2 + i] != 0)
                DrawWholeRoadHighlight(dc, projection, kWholeRoadBits[i], road, colours[2 + i]);
    });
}

void DrawWholeRoadHighlight(HDC dc, const MapProjection& projection, std::uint32_t bit,
                            const IMapObject& road, COLORREF colour) {
    const std::int32_t count = road.GetPointCount();
    if ((road.GetAttributeWord() & bit) == 0 || count < 1)
        return;
    HPEN pen = CreatePen(PS_SOLID, kPenWidth, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    std::vector<POINT> points;
    if (projection.GetTilt() == 0) {
        for (std::int32_t i = 0; i < count; ++i)
            points.push_back(
                Pixel(projection.GeoToScreen(*road.GetPointRef(static_cast<std::uint32_t>(i)))));
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    } else {
        // Runs of the visible segments, each its own line.
        auto flush = [&] {
            if (points.size() >= 2)
                Polyline(dc, points.data(), static_cast<int>(points.size()));
            points.clear();
        };
        for (std::int32_t i = 0; i + 1 < count; ++i) {
            ScreenPoint a{}, b{};
            if (!projection.SegmentToScreen(*road.GetPointRef(static_cast<std::uint32_t>(i)),
                                            *road.GetPointRef(static_cast<std::uint32_t>(i + 1)), a,
                                            b, 1)) {
                flush();
                continue;
            }
            if (points.empty())
                points.push_back(Pixel(a));
            points.push_back(Pixel(b));
        }
        flush();
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawEndSegmentHighlights(IRoadQuery& roads, HDC dc, const MapProjection& projection,
                              std::uint32_t bitStart, std::uint32_t bitEnd, std::uint32_t bitStart2,
                              std::uint32_t bitEnd2, const IMapObject& road, COLORREF colour) {
    const std::uint32_t attributes = road.GetAttributeWord();
    const std::int32_t count = road.GetPointCount();
    if (count < 1 || (attributes & (bitStart | bitEnd)) == 0)
        return;
    const GeoPoint end = (attributes & bitStart) != 0
                             ? *road.GetPointRef(0)
                             : *road.GetPointRef(static_cast<std::uint32_t>(count - 1));
    if (end.x == 0 || end.y == 0)
        return;
    HPEN pen = CreatePen(PS_SOLID, kPenWidth, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    roads.ForEachRoad(GeoRect{end.x, end.y, end.x, end.y}, [&](const IMapObject& other) {
        const std::int32_t n = other.GetPointCount();
        if (n < 2)
            return; // a road needs a segment to mark
        const std::uint32_t bits = other.GetAttributeWord();
        const GeoPoint& p0 = *other.GetPointRef(0);
        const GeoPoint& p1 = *other.GetPointRef(1);
        const GeoPoint& last = *other.GetPointRef(static_cast<std::uint32_t>(n - 1));
        const GeoPoint& beforeLast = *other.GetPointRef(static_cast<std::uint32_t>(n - 2));
        if ((bits & bitStart) != 0)
            DrawSegmentWithDot(dc, projection, p1, p0);
        if ((bits & bitEnd) != 0)
            DrawSegmentWithDot(dc, projection, beforeLast, last);
        if ((bits & bitStart2) != 0)
            DrawSegmentWithDot(dc, projection, p0, p1);
        if ((bits & bitEnd2) != 0)
            DrawSegmentWithDot(dc, projection, last, beforeLast);
    });
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void DrawSegmentWithDot(HDC dc, const MapProjection& projection, const GeoPoint& a,
                        const GeoPoint& b) {
    POINT line[2];
    POINT dot{};
    if (projection.GetTilt() == 0) {
        line[0] = Pixel(projection.GeoToScreen(a));
        line[1] = Pixel(projection.GeoToScreen(b));
        dot = line[1];
    } else {
        ScreenPoint sa{}, sb{};
        if (!projection.SegmentToScreen(a, b, sa, sb, 1))
            return;
        line[0] = Pixel(sa);
        line[1] = Pixel(sb);
        ScreenPoint at{}, same{};
        if (!projection.SegmentToScreen(b, b, at, same, 1)) {
            Polyline(dc, line, 2);
            return;
        }
        dot = Pixel(at);
    }
    Polyline(dc, line, 2);
    Ellipse(dc, dot.x - kDotRadius, dot.y - kDotRadius, dot.x + kDotRadius, dot.y + kDotRadius);
}
