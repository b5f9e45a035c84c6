#include "routing/MapDatasetLinkAdapter.h"

#include "mapdata/dataset/MapDataset.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "routing/RoutingGraph.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kNoLink = 0xFFFFFFFF;

} // namespace

std::int32_t MapDatasetLinkAdapter::MapObjectIdForLink(std::uint32_t linkId) const {
    std::uint32_t id = linkId;
    if (const RoutingGraph* graph = graph_.load()) {
        id = graph->MapMergedLink(linkId);
        if (id == kNoLink) {
            return -1;
        }
        if (graph->HasSegmentToObjectIndex()) {
            return graph->GetLinkObject(id);
        }
    }
    id &= ~1u;
    return id > static_cast<std::uint32_t>(INT32_MAX) ? -1 : static_cast<std::int32_t>(id);
}

bool MapDatasetLinkAdapter::IsAvailable() const {
    return dataset_.IsOpen();
}

bool MapDatasetLinkAdapter::GetObjectGeometry(std::int32_t objectId,
                                              std::vector<GeoPointF>& points) const {
    return objectId >= 0 &&
           ReadObject(dataset_, static_cast<std::uint32_t>(objectId), &points, nullptr, nullptr);
}

bool MapDatasetLinkAdapter::GetObjectClass(std::int32_t objectId,
                                           std::uint32_t& objectClass) const {
    return objectId >= 0 && ReadObject(dataset_, static_cast<std::uint32_t>(objectId), nullptr,
                                       nullptr, &objectClass);
}

void MapDatasetLinkAdapter::DetachGraph(const RoutingGraph* graph) {
    const RoutingGraph* expected = graph;
    graph_.compare_exchange_strong(expected, nullptr);
}

bool MapDatasetLinkAdapter::ReadObject(MapDataset& dataset, std::uint32_t objectId,
                                       std::vector<GeoPointF>* points, std::uint32_t* attributes,
                                       std::uint32_t* typeCode) {
    if (objectId == MapDataset::kNone || !dataset.IsOpen()) {
        return false;
    }
    const IMapObjectPtr object = dataset.GetMapObject(objectId);
    if (!object) {
        return false;
    }
    if (points != nullptr) {
        points->clear();
        const std::int16_t count = object->GetPointCount();
        for (std::int16_t i = 0; i < count; ++i) {
            const GeoPoint* p = object->GetPointRef(static_cast<std::uint32_t>(i));
            if (p == nullptr) {
                points->clear();
                return false;
            }
            points->push_back(MicroDegreesToDegrees(*p));
        }
    }
    if (attributes != nullptr) {
        *attributes = object->GetAttributeWord();
    }
    if (typeCode != nullptr) {
        *typeCode = object->GetTypeCode();
    }
    return true;
}
