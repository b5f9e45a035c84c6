#include "maprender/HouseNumberLabels.h"

#include "mapdata/database/MapDatabase.h"
#include "mapdata/dataset/MapDataset.h"
#include "maprender/DatasetRoadQuery.h"
#include "maprender/MapProjection.h"
#include "maprender/MapViewParameters.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kStartFactor = 0.3f;
constexpr float kTwoPointEndFactor = 0.7f;
constexpr double kMinScaledLength = 2.0; // pixels
constexpr std::int32_t kSideOffset = 10; // pixels
constexpr float kMaxScale = 1.0f;
constexpr std::uint32_t kHouseNumbersTable = 0x20;

// The screen pixels of the segment from a to b; false when nothing of it is visible.
bool SegmentPixels(const MapProjection& projection, const GeoPoint& a, const GeoPoint& b,
                   PixelPoint& outA, PixelPoint& outB) {
    ScreenPoint sa{}, sb{};
    if (projection.GetTilt() == 0) {
        sa = projection.GeoToScreen(a);
        sb = projection.GeoToScreen(b);
    } else if (!projection.SegmentToScreen(a, b, sa, sb, 1)) {
        return false;
    }
    outA = DividePointBy100(sa);
    outB = DividePointBy100(sb);
    return true;
}

// d from b towards a, scaled by the factor when longer than two pixels, and the side
// offset o that goes with it.
void Direction(PixelPoint a, PixelPoint b, float factor, PixelPoint& d, PixelPoint& o) {
    d = {a.x - b.x, a.y - b.y};
    if (std::hypot(static_cast<double>(d.x), static_cast<double>(d.y)) > kMinScaledLength)
        d = {static_cast<std::int32_t>(static_cast<float>(d.x) * factor),
             static_cast<std::int32_t>(static_cast<float>(d.y) * factor)};
    if (d.x == 0)
        o = d.y > 0 ? PixelPoint{-kSideOffset, 0} : PixelPoint{kSideOffset, 0};
    else if (std::abs(d.x) >= std::abs(d.y))
        o = {0, kSideOffset};
    else
        o = d.y < 0 ? PixelPoint{kSideOffset, 0} : PixelPoint{-kSideOffset, 0};
}

} // namespace

std::wstring HouseNumberText(const HouseNumber& number) {
    std::wstring text = std::to_wstring(number.value);
    if (number.letter != 0)
        text += static_cast<wchar_t>(number.letter);
    return text;
}

std::vector<HouseNumberLabel> PlaceRoadHouseNumbers(const MapProjection& projection,
                                                    const IMapObject& road,
                                                    const HouseNumberInfo& info) {
    std::vector<HouseNumberLabel> labels;
    const std::int32_t count = road.GetPointCount();
    if (count < 2)
        return labels;
    std::wstring secondStart, firstStart;
    PixelPoint a{}, b{}, d{}, o{};
    if (SegmentPixels(projection, *road.GetPointRef(0), *road.GetPointRef(1), b, a)) {
        Direction(a, b, kStartFactor, d, o);
        if (!info.secondNumbers.empty()) {
            secondStart = HouseNumberText(info.secondNumbers[0]);
            labels.push_back({{b.x + o.x + d.x, b.y + o.y + d.y}, secondStart});
        }
        if (!info.firstNumbers.empty()) {
            firstStart = HouseNumberText(info.firstNumbers[0]);
            labels.push_back({{b.x - o.x + d.x, b.y - o.y + d.y}, firstStart});
        }
    }
    const auto last = static_cast<std::uint32_t>(count - 1);
    if (SegmentPixels(projection, *road.GetPointRef(last - 1), *road.GetPointRef(last), b, a)) {
        Direction(a, b, count == 2 ? kTwoPointEndFactor : kStartFactor, d, o);
        if (info.secondNumbers.size() >= 2) {
            const std::wstring text = HouseNumberText(info.secondNumbers[1]);
            if (text != secondStart)
                labels.push_back({{b.x + o.x + d.x, b.y + o.y + d.y}, text});
        }
        if (info.firstNumbers.size() >= 2) {
            const std::wstring text = HouseNumberText(info.firstNumbers[1]);
            if (text != firstStart)
                labels.push_back({{b.x - o.x + d.x, b.y - o.y + d.y}, text});
        }
    }
    return labels;
}

void DrawHouseNumbers(MapDataset& dataset, HDC dc, const MapProjection& projection, float scale,
                      const MapViewParameters& parameters, const GeoRect& rect) {
    if (parameters.showHouseNumbers == 0 || !dataset.HasDatabase() || !(scale < kMaxScale))
        return;
    std::uint32_t tables = 0;
    dataset.GetTableFlags(tables);
    if ((tables & kHouseNumbersTable) == 0)
        return;
    DatasetRoadQuery roads(dataset);
    DrawHouseNumbers(
        roads,
        [&dataset](const IMapObject& road, HouseNumberInfo& out) {
            return dataset.GetHouseNumberInfo(road.GetId(), out);
        },
        dc, projection, scale, true, rect);
}

void DrawHouseNumbers(IRoadQuery& roads, const HouseNumberLookup& lookup, HDC dc,
                      const MapProjection& projection, float scale, bool showHouseNumbers,
                      const GeoRect& rect) {
    if (!showHouseNumbers || !(scale < kMaxScale))
        return;
    roads.ForEachRoad(rect, [&](const IMapObject& road) {
        HouseNumberInfo info;
        if (!lookup(road, info))
            return;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);
        for (const HouseNumberLabel& label : PlaceRoadHouseNumbers(projection, road, info)) {
            RECT at{label.at.x, label.at.y, label.at.x, label.at.y};
            DrawTextW(dc, label.text.c_str(), -1, &at,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        }
    });
}
