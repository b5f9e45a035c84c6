#include "routing/detail/RouteRecordFormat.h"

#include "framework/storage/LittleEndian.h"

namespace RouteRecordFormat {

std::uint32_t ExpandedRecordSize(const std::uint8_t* record, std::uint32_t available) {
    if (available < kHeaderSize) {
        return 0;
    }
    const std::uint32_t header = ReadLe32(record);
    const std::uint32_t links = LinkCount(header);
    if (links == 0) {
        return 0;
    }
    std::uint32_t size = kHeaderSize + links * kLinkSize;
    if (header & kTurnTable) {
        if (size >= available) {
            return 0;
        }
        size += TurnTableSize(record[size]);
    }
    if (header & kExtraBlock) {
        if (size >= available) {
            return 0;
        }
        size += ExtraBlockSize(record[size]);
    }
    if (header & kBorderTwin) {
        size += kBorderTwinSize;
    }
    size += links * kLinkIdSize;
    return size <= available ? size : 0;
}

} // namespace RouteRecordFormat
