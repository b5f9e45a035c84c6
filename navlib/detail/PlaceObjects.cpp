/*
 * Finds a place's map object id, asking the map only when the place has no id of its own, and
 * takes the first object whose area reference matches.
 */
#include "navlib/detail/PlaceObjects.h"

#include "mapdata/dataset/IDatasetObjects.h"

namespace navlib_detail {

std::uint32_t PlaceObjectId(const PlaceRecord& place, IDatasetObjects* objects) {
    if (place.GetObjectId() != 0 && place.GetObjectId() != kNoPlaceObject) {
        return place.GetObjectId();
    }
    if (!place.HasAreaReference() || objects == nullptr) {
        return kNoPlaceObject;
    }
    GeoRectF box{};
    place.GetRectangle(box);
    IMapObjectIteratorPtr it;
    // The upper type is exclusive, so 20 ends the query at type 19.
    objects->QueryObjects(it, box, 1, 20);
    for (; it.get() != nullptr && it->IsValid(); it->Next()) {
        MapObjectPtr object;
        it->Current(object);
        if (object.get() != nullptr && object->GetAreaReference() == place.GetAreaReference()) {
            return object->GetId();
        }
    }
    return kNoPlaceObject;
}

} // namespace navlib_detail
