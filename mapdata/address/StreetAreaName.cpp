#include "mapdata/address/StreetAreaName.h"

#include "mapdata/address/StreetAreaText.h"
#include "mapdata/dataset/MapDataset.h"

bool GetStreetAreaName(const AddressResultShape* context, std::uint32_t objectId,
                       const std::wstring& streetName, std::wstring& text) {
    std::wstring fullName;
    if (context != nullptr && context->dataset != nullptr) {
        // An id without an entry reads as the empty entry, whose name reference 0 would
        // name another object's name.
        const MapObjectEntry entry = context->dataset->GetObjectEntry(objectId);
        if (!(entry == MapObjectEntry())) {
            context->dataset->GetObjectName(entry.nameRef, fullName);
        }
    }
    text = StreetAreaText(fullName, streetName);
    return true;
}
