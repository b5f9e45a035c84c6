#include "routing/RouteElement.h"

void MakeRouteElement(RouteElement& element, std::uint32_t linkId, float length,
                      std::uint16_t flags, const GeoPointF& point, float speed) {
    element.startPoint = point;
    element.linkId = linkId;
    element.length = static_cast<std::int32_t>(length);
    element.travelTime = static_cast<std::int32_t>(length / speed * 3.6f);
    element.attributes = 0;
    element.shape.clear();
    element.flags[0] = static_cast<std::uint8_t>(flags);
    element.flags[1] = static_cast<std::uint8_t>(flags >> 8);
    element.crossing = CrossingRef{RecordPos::kNoPage, RecordPos::kNoPage, 0xFFFFFFFF, 0};
}
