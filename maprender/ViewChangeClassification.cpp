#include "maprender/ViewChangeClassification.h"

#include <cmath>
#include <cstdlib>

namespace {

// Corner differences below this many map units count as none.
constexpr double kCornerTolerance = 10.0;
// Pan components below 3 pixels (in hundredths) count as none.
constexpr std::int32_t kPanTolerance = 300;

bool IsZero(const RECT& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::array<GeoPoint, 4> Corners(const RECT& rect, const MapProjection& projection) {
    auto corner = [&](LONG x, LONG y) {
        return projection.ScreenToGeo(ScreenPoint{x * 100, y * 100});
    };
    return {corner(rect.left, rect.top), corner(rect.right, rect.top),
            corner(rect.right, rect.bottom), corner(rect.left, rect.bottom)};
}

double Settle(double difference) {
    return std::fabs(difference) < kCornerTolerance ? 0.0 : difference;
}

} // namespace

std::int32_t ClassifyViewChange(MapRenderRecord& record, const RECT& clientRect,
                                const MapProjection& projection) {
    const auto scale = static_cast<float>(projection.GetScale());
    const auto heading = static_cast<float>(projection.GetHeading());
    const std::int32_t tilt = projection.GetTilt();
    const GeoPoint center = projection.GetCenter();

    if (IsZero(record.snapshotRect))
        return ViewChange::kFirstPaint;
    if (!Same(clientRect, record.snapshotRect))
        return ViewChange::kResized;
    if (tilt != record.snapshotTilt)
        return ViewChange::kOther;
    const bool turned = heading != record.snapshotHeading;
    if (turned && scale != record.snapshotScale)
        return ViewChange::kOther;
    if (center.x == record.snapshotCenter.x && center.y == record.snapshotCenter.y) {
        if (!turned) {
            if (scale < record.snapshotScale)
                return ViewChange::kZoomIn;
            if (scale > record.snapshotScale)
                return ViewChange::kZoomOut;
            return ViewChange::kUnchanged;
        }
        return tilt == 0 ? ViewChange::kRotation : ViewChange::kOther;
    }
    if (turned || tilt != 0)
        return ViewChange::kOther;
    const std::int32_t moved =
        scale == record.snapshotScale ? ViewChange::kPan : ViewChange::kPanAndZoom;
    if (record.panNotify == 0)
        return moved;

    const std::array<GeoPoint, 4> now = Corners(clientRect, projection);
    double dx[4];
    double dy[4];
    for (int i = 0; i < 4; ++i) {
        dx[i] = Settle(static_cast<double>(now[i].x) - record.snapshotCorners[i].x);
        dy[i] = Settle(static_cast<double>(now[i].y) - record.snapshotCorners[i].y);
    }
    const ScreenPoint previous = projection.GeoToScreen(record.snapshotCenter);
    const std::int32_t middleX = (clientRect.left + clientRect.right) / 2 * 100;
    const std::int32_t middleY = (clientRect.top + clientRect.bottom) / 2 * 100;
    POINT offset{middleX - previous.x, middleY - previous.y};
    if (std::abs(offset.x) < kPanTolerance)
        offset.x = 0;
    if (std::abs(offset.y) < kPanTolerance)
        offset.y = 0;
    record.panOffset = offset;
    bool aligned = true;
    for (int i = 1; i < 4; ++i)
        aligned = aligned && dx[i] == dx[0] && dy[i] == dy[0];
    if (aligned && (offset.x == 0 || offset.y == 0))
        return ViewChange::kPanAligned;
    return moved;
}

void TakeViewSnapshot(MapRenderRecord& record, const RECT& clientRect,
                      const MapProjection& projection) {
    record.snapshotHeading = static_cast<float>(projection.GetHeading());
    record.snapshotTilt = projection.GetTilt();
    record.snapshotScale = static_cast<float>(projection.GetScale());
    record.snapshotRect = clientRect;
    record.fullRect = clientRect;
    record.snapshotCenter = projection.GetCenter();
    record.snapshotCorners = Corners(clientRect, projection);
    record.projectionClone = std::shared_ptr<MapProjection>(projection.Clone());
}
