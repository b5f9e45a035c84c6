#include "mapdata/database/AreaRecord.h"

#include "framework/storage/LittleEndian.h"

std::uint32_t AreaRecord::SubArea(std::uint32_t i) const {
    return i < subAreaCount ? ReadLe32(subAreas + 4 * i) : 0;
}
