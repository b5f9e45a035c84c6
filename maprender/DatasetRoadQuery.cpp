#include "maprender/DatasetRoadQuery.h"

#include "maprender/TypedObjectCursor.h"

void DatasetRoadQuery::ForEachRoad(const GeoRect& rect,
                                   const std::function<void(const IMapObject&)>& visit) {
    TypedObjectCursor roads(dataset_, rect, kRoadLevel);
    for (; !roads.Current().IsEmpty(); ++roads.index, roads.FindNext()) {
        const IMapObjectPtr road = roads.Current();
        visit(*road);
    }
}
