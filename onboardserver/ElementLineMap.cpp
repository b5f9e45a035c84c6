#include "onboardserver/ElementLineMap.h"

ElementLineMap::ElementLineMap(const RouteElements& route) {
    const std::vector<RouteElement>& elements = route.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const GeoPointF end = i + 1 < elements.size() ? elements[i + 1].startPoint : route.target;
        // A link driven twice keeps the line of its first pass.
        lines_.emplace(elements[i].linkId & ~1u,
                       std::vector<GeoPointF>{elements[i].startPoint, end});
    }
}

bool ElementLineMap::GetAttributeWord(std::uint32_t objectId, std::uint32_t& out) {
    out = 0;
    return lines_.count(objectId & ~1u) != 0;
}

bool ElementLineMap::GetShapePoints(std::uint32_t objectId, std::vector<GeoPointF>& out) {
    auto it = lines_.find(objectId & ~1u);
    if (it == lines_.end()) {
        return false;
    }
    out = it->second;
    return true;
}
