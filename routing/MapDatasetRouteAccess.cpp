#include "routing/MapDatasetRouteAccess.h"

#include "framework/core/CriticalSectionGuard.h"
#include "mapdata/dataset/MapDataset.h"
#include "navlib/geometry/CoordinateConversions.h"
#include "routing/LinkShape.h"
#include "routing/MapDatasetLinkAdapter.h"

void MapDatasetRouteAccess::SetGraph(const RoutingGraphPtr& graph) {
    CriticalSectionGuard guard(lock_);
    graph_ = graph;
}

RoutingGraphPtr MapDatasetRouteAccess::LinkGraph() {
    CriticalSectionGuard guard(lock_);
    return graph_ && graph_->HasSegmentToObjectIndex() ? graph_ : RoutingGraphPtr();
}

std::uint32_t MapDatasetRouteAccess::ObjectOf(std::uint32_t id, const RoutingGraphPtr& graph,
                                              bool& isLink) const {
    isLink = false;
    if (!graph) {
        return id;
    }
    const std::int32_t object = graph->GetLinkObject(id);
    if (object < 0) {
        return id;
    }
    isLink = true;
    return static_cast<std::uint32_t>(object);
}

bool MapDatasetRouteAccess::GetAttributeWord(std::uint32_t id, std::uint32_t& out) {
    bool isLink = false;
    const std::uint32_t object = ObjectOf(id, LinkGraph(), isLink);
    return MapDatasetLinkAdapter::ReadObject(dataset_, object, nullptr, &out, nullptr);
}

bool MapDatasetRouteAccess::GetShapePoints(std::uint32_t id, std::vector<GeoPointF>& out) {
    const RoutingGraphPtr graph = LinkGraph();
    bool isLink = false;
    const std::uint32_t object = ObjectOf(id, graph, isLink);
    if (!MapDatasetLinkAdapter::ReadObject(dataset_, object, &out, nullptr, nullptr)) {
        out.clear();
        return false;
    }
    if (isLink) {
        LinkShape::CutToLink(*graph, id, out);
    }
    return !out.empty();
}

bool MapDatasetRouteAccess::GetMapBounds(GeoRectF& out) {
    if (!dataset_.IsOpen()) {
        return false;
    }
    dataset_.GetBounds(out);
    return true;
}

void MapDatasetRouteAccess::GetRoadsInRect(const GeoRectF& area, std::vector<std::uint32_t>& out) {
    if (!dataset_.IsOpen()) {
        return;
    }
    const RoutingGraphPtr graph = LinkGraph();
    std::vector<std::uint32_t> links;
    for (RectSelection s = dataset_.SelectRect(DegreesToMicroDegreesRect(area)); s.IsValid();
         s.Advance()) {
        const RidlObject* object = s.CurrentRecord();
        if (object == nullptr || object->entry == nullptr || object->points == nullptr ||
            object->pointCount < 2 || object->entry->typeCode < kFirstRoadType ||
            object->entry->typeCode > kLastRoadType) {
            continue;
        }
        if (!graph) {
            out.push_back(object->id);
            continue;
        }
        // The object's roads in the network, each once (the index lists both directions).
        links.clear();
        graph->GetObjectLinks(links, object->id);
        for (std::size_t i = 0; i < links.size(); i += 2) {
            out.push_back(links[i]);
        }
    }
}
