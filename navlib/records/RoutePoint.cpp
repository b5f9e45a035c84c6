#include "navlib/records/RoutePoint.h"

std::uint32_t RoutePoint::GetObjectId() const {
    return candidates_.size() == 1 ? candidates_[0].objectId : 0xFFFFFFFF;
}

GeoPointF RoutePoint::GetPosition() const {
    return candidates_.size() == 1 ? candidates_[0].placedPoint : GeoPointF{0, 0};
}

std::uint32_t RoutePoint::GetViaRadius() const {
    return candidates_.size() == 1 ? candidates_[0].viaRadius : 0;
}
