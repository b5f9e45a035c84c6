#include "mapdata/address/CrossingItem.h"

std::wstring CrossingItem::GetAreaPart() const {
    const std::size_t bar = name_.find(kAreaSeparator);
    return bar == std::wstring::npos ? std::wstring() : name_.substr(0, bar);
}

std::wstring CrossingItem::GetStreetPart() const {
    const std::size_t bar = name_.find(kAreaSeparator);
    return bar == std::wstring::npos ? name_ : name_.substr(bar + 1);
}
