#pragma once
// The road objects of a text-drawn network: one straight object per road, digitised from its
// first crossing to its second, with the road's link id as its id and the road's one-way
// direction as its one-way code. Matcher tests pair it with the routing graph of the same
// network.

#include "positioning/RoadObjectSource.h"
#include "tests/support/routing/TextNetwork.h"
#include "tools/writers/routing/TownRouteNetwork.h"

#include <map>

class TextRoadObjects : public RoadObjectSource {
public:
    TextRoadObjects() = default;
    explicit TextRoadObjects(const TextNetwork& network);
    // The pieces of a fixture town's routing network, each with its link id as its id, its
    // points as digitised and the attribute word of its road.
    TextRoadObjects(const FixtureTown& town, const TownRouteNetwork& network);

    void QueryRoads(const GeoRectF& square, std::vector<RoadObject>& out) override;
    bool GetRoad(std::int32_t id, RoadObject& out) override;

    // The object of the road between two letters.
    const RoadObject& Between(const TextNetwork& network, char a, char b) const;
    GeoPointF At(const TextNetwork& network, char crossing) const;

    // Adds an object of its own (a road the graph does not know, or another shape).
    void Add(const RoadObject& road) { roads_[road.id] = road; }
    void Remove(std::int32_t id) { roads_.erase(id); }
    std::uint32_t lookups = 0;

private:
    std::map<std::int32_t, RoadObject> roads_;
};
