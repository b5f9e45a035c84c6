#include "maprender/DrawBackgroundLayer.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/mapset/DataFileCursor.h"
#include "maprender/MapProjection.h"
#include "maprender/OverlayGeometry.h"
#include "maprender/ScreenRectToGeoBounds.h"
#include "navlib/geometry/CoordinateConversions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Truncates toward zero like a float-to-int cast, saturated to [0, high]; not a number
// gives 0.
std::int32_t CellOf(float value, std::int32_t high) {
    if (!(value > 0.0f))
        return 0;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<std::int32_t>(value);
}

std::int32_t CellCount(float span, float cell) {
    const float n = span / cell;
    if (!(n > 0.0f))
        return 0;
    if (n >= static_cast<float>(std::numeric_limits<std::int32_t>::max() - 1))
        return std::numeric_limits<std::int32_t>::max() - 1;
    return static_cast<std::int32_t>(n);
}

class RecordPainter {
public:
    RecordPainter(const IsoLevelLayer& layer, HDC dc, const MapProjection& projection)
        : layer_(layer), dc_(dc), projection_(projection), cursor_(layer.File()) {}

    // Draws the record at the unit and the records nested in it; false when the file
    // ends inside them or they nest too deep, so the rest of the cell is left.
    bool Draw(std::uint32_t unit, std::uint32_t depth) {
        position_ = unit;
        return DrawRecord(depth);
    }

private:
    const std::uint8_t* UnitAt(std::uint64_t position) {
        if (position > std::numeric_limits<std::uint32_t>::max())
            return nullptr;
        cursor_.SeekPosition(static_cast<std::uint32_t>(position));
        return cursor_.Unit();
    }

    bool ReadPoint(std::uint64_t position, GeoPoint& out) {
        const std::uint8_t* unit = UnitAt(position);
        if (unit == nullptr)
            return false;
        const GeoPointF degrees{std::bit_cast<float>(ReadLe32(unit)),
                                std::bit_cast<float>(ReadLe32(unit + 4))};
        out = DegreesToMicroDegrees(degrees);
        return true;
    }

    bool DrawRecord(std::uint32_t depth) {
        const std::uint8_t* header = UnitAt(position_);
        if (header == nullptr)
            return false;
        const auto count = static_cast<std::int16_t>(ReadLe16(header));
        const auto brush = static_cast<std::int16_t>(ReadLe16(header + 2));
        const auto children = static_cast<std::int16_t>(ReadLe16(header + 6));
        std::uint64_t at = std::uint64_t{position_} + 1;
        if (count == 1) {
            at += 1;
        } else if (count >= 2) {
            points_.clear();
            GeoPoint a{}, b{};
            if (!ReadPoint(at, a))
                return false;
            bool previousVisible = false;
            for (std::int32_t k = 0; k + 1 < count; ++k) {
                if (!ReadPoint(at + k + 1, b))
                    return false;
                ScreenPoint sa{}, sb{};
                const bool visible = projection_.SegmentToScreen(a, b, sa, sb, 1);
                if (visible) {
                    if (!previousVisible)
                        points_.push_back(ToPoint(sa));
                    points_.push_back(ToPoint(sb));
                }
                previousVisible = visible;
                a = b;
            }
            at += static_cast<std::uint64_t>(count);
            const auto& brushes = layer_.Palette();
            if (brush >= 0 && static_cast<std::size_t>(brush) < brushes.size() &&
                !points_.empty()) {
                SelectObject(dc_, brushes[static_cast<std::size_t>(brush)]);
                Polygon(dc_, points_.data(), static_cast<int>(points_.size()));
            }
        }
        if (at > std::numeric_limits<std::uint32_t>::max())
            return false;
        position_ = static_cast<std::uint32_t>(at);
        if (children > 0 && depth >= kMaxBackgroundNesting)
            return false;
        for (std::int16_t c = 0; c < children; ++c)
            if (!DrawRecord(depth + 1))
                return false;
        return true;
    }

    static POINT ToPoint(const ScreenPoint& p) {
        const PixelPoint px = DividePointBy100(p);
        return POINT{px.x, px.y};
    }

    const IsoLevelLayer& layer_;
    HDC dc_;
    const MapProjection& projection_;
    DataFileCursor cursor_;
    std::uint32_t position_ = 0;
    std::vector<POINT> points_;
};

void PaintLayer(const IsoLevelLayer& layer, HDC dc, const RECT& screenRect,
                const MapProjection& projection) {
    const GeoRectF area = GeoRectF::FromMicroDegrees(ScreenRectToGeoBounds(projection, screenRect));
    const GeoRectF& extent = layer.Bounds();
    if (layer.File().IsEmpty() || !OverlayGeometry::Intersects(extent, area))
        return;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, layer.Background());
    Rectangle(dc, screenRect.left, screenRect.top, screenRect.right + 1, screenRect.bottom + 1);

    const float inverseWidth = 1.0f / layer.CellWidth();
    const float inverseHeight = 1.0f / layer.CellHeight();
    const std::int32_t lastColumn = CellOf((extent.x1 - extent.x0) * inverseWidth,
                                           std::numeric_limits<std::int32_t>::max() - 1);
    const std::int32_t lastRow = CellOf((extent.y1 - extent.y0) * inverseHeight,
                                        std::numeric_limits<std::int32_t>::max() - 1);
    const std::int32_t firstCol = CellOf((area.x0 - extent.x0) * inverseWidth, lastColumn);
    const std::int32_t lastCol = CellOf((area.x1 - extent.x0) * inverseWidth, lastColumn);
    const std::int32_t firstRowIndex = CellOf((area.y0 - extent.y0) * inverseHeight, lastRow);
    const std::int32_t lastRowIndex = CellOf((area.y1 - extent.y0) * inverseHeight, lastRow);
    const std::int64_t columns =
        std::int64_t{CellCount(extent.x1 - extent.x0, layer.CellWidth())} + 1;
    const auto& cells = layer.Cells();
    RecordPainter painter(layer, dc, projection);
    // A grid of more cells than the table holds only visits the cells the table has, so a
    // damaged cell size cannot make the walk endless.
    const auto tableSize = static_cast<std::int64_t>(cells.size());
    const std::int64_t columnEnd = std::min<std::int64_t>(lastCol, tableSize - 1);
    const std::int64_t rowEnd = std::min<std::int64_t>(lastRowIndex, (tableSize - 1) / columns);
    if (std::isfinite(inverseWidth) && std::isfinite(inverseHeight)) {
        for (std::int64_t row = firstRowIndex; row <= rowEnd; ++row) {
            for (std::int64_t column = firstCol; column <= columnEnd; ++column) {
                const std::int64_t index = column + columns * row;
                if (index < 0 || static_cast<std::uint64_t>(index) >= cells.size())
                    continue;
                painter.Draw(cells[static_cast<std::size_t>(index)] / 8, 0);
            }
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

} // namespace

bool DrawBackgroundLayer(const IsoLevelList& layers, HDC dc, const RECT& screenRect, float scale,
                         const MapProjection& projection) {
    const auto& levels = layers.Levels();
    auto it = levels.begin();
    while (it != levels.end() && it->resolution < scale)
        ++it;
    if (it == levels.begin())
        return false;
    if (it == levels.end())
        --it; // above every resolution: the coarsest layer
    if (it->layer != nullptr)
        PaintLayer(*it->layer, dc, screenRect, projection);
    return true;
}
