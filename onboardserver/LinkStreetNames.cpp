/*
 * Looks up a street name by going from link to map object to object name; every early exit leaves
 * the caller's string untouched.
 */
#include "onboardserver/LinkStreetNames.h"

#include "mapdata/dataset/MapDataset.h"
#include "mapdata/dataset/MapObject.h"

bool LinkStreetNames::GetStreetName(std::uint32_t linkId, std::wstring& out) {
    if (!adapter_ || !dataset_.IsOpen()) {
        return false;
    }
    const std::int32_t objectId = adapter_->MapObjectIdForLink(linkId);
    // Tested before the cast, because -1 would become object id 4294967295.
    if (objectId < 0) {
        return false;
    }
    MapObjectPtr object;
    dataset_.CreateMapObject(object, static_cast<std::uint32_t>(objectId));
    if (!object) {
        return false;
    }
    const wchar_t* name = object->GetName();
    if (name == nullptr || *name == L'\0') {
        return false;
    }
    out = name;
    return true;
}
