#include "addressindex/OverlayStreetResult.h"

#include "mapdata/address/AddressPosition.h"

#include <list>

OverlayStreetResult::OverlayStreetResult(const MapObjectPtr& object)
    : object_(object), ids_{object->GetId()} {
    const wchar_t* name = object->GetName();
    name_ = name != nullptr ? name : L"";
}

const wchar_t* OverlayStreetResult::GetPostalCode() {
    const wchar_t* code = object_->GetPostalCode();
    return code != nullptr ? code : L"";
}

std::uint16_t OverlayStreetResult::GetTypeCode() {
    return object_->GetTypeCode();
}

void OverlayStreetResult::GetAreaIds(std::vector<std::uint32_t>& out, std::int32_t kind) {
    std::list<std::uint32_t> areas;
    object_->GetAreas(areas, static_cast<std::uint32_t>(kind));
    out.assign(areas.begin(), areas.end());
}

bool OverlayStreetResult::GetAreaNames(std::int32_t kind, std::vector<std::wstring>& out) {
    std::list<std::wstring> names;
    const bool found = object_->GetAreaNames(static_cast<std::uint32_t>(kind), names);
    out.assign(names.begin(), names.end());
    return found;
}

void OverlayStreetResult::GetHouseNumberLocations(std::vector<AddressPositionPtr>& out,
                                                  const HouseNumber&) {
    out.clear();
}
