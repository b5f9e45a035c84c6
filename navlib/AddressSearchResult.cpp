#include "navlib/AddressSearchResult.h"

bool AddressSearchResult::isValid() const {
    return !typeCodes.empty() || (firstTypeCode != -1 && lastTypeCode != -1);
}

bool AddressSearchResult::operator==(const AddressSearchResult& other) const {
    if (!typeCodes.empty()) {
        return other.typeCodes.size() == typeCodes.size() && other.name == name &&
               other.typeCodes == typeCodes;
    }
    return firstTypeCode == other.firstTypeCode && lastTypeCode == other.lastTypeCode &&
           name == other.name;
}
