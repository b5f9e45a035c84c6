#pragma once
// The road objects of the map data as the map matcher reads them: the objects of the road
// levels inside a square, and one object by its id. The map data side implements it and
// fires mapDataChangedEvent when the data behind it changes; tests give small road sets of
// their own.

#include "framework/core/EventPublisher.h"

#include "framework/geo/GeoPointF.h"
#include "framework/geo/GeoRectF.h"

#include <cstdint>
#include <vector>

struct RoadObject {
    std::int32_t id = -1;
    std::uint32_t attributes = 0; // bits 9-10: the one-way code
    std::vector<GeoPointF> points;
    float length = 0.0f; // metres
};

class RoadObjectSource {
public:
    // The levels of the road objects.
    static constexpr std::uint32_t kFirstRoadLevel = 1001;
    static constexpr std::uint32_t kLastRoadLevel = 1100;

    virtual ~RoadObjectSource() = default;

    // Appends the road objects of levels 1001..1100 that lie in the square.
    virtual void QueryRoads(const GeoRectF& square, std::vector<RoadObject>& out) = 0;
    // The road object with this id; false when the map data holds none.
    virtual bool GetRoad(std::int32_t id, RoadObject& out) = 0;

    vexo::EventPublisher<void> mapDataChangedEvent;
};
