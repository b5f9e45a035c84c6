#pragma once
// Layout of the crossing records in the pages of a page file, of the ".sep" companion and
// of the "Index" cell tree. The readers and the route-data writer of the tests share these
// definitions.
//
// A record (expanded form): a 32-bit header, link count x 8 bytes of links (each starting
// with the target's page and offset), the turn table (bit 29), the extra block (bit 31),
// the border twin position (bit 30, 4 bytes), then link count x 4 bytes of link ids. The
// stored compact form keeps only the header's top byte after the first record of a page,
// and stores links of records with bit 28 in 6 bytes: a signed 16-bit distance to the
// target, then the link's last 4 bytes.

#include "framework/storage/LittleEndian.h"

#include <cstdint>

namespace RouteRecordFormat {

constexpr std::uint32_t kNumberMask = 0x00FFFFFF;
constexpr unsigned kLinkCountShift = 24;
constexpr std::uint32_t kLinkCountMask = 0xF;
constexpr std::uint32_t kCompactLinks = 1u << 28;
constexpr std::uint32_t kTurnTable = 1u << 29;
constexpr std::uint32_t kBorderTwin = 1u << 30;
constexpr std::uint32_t kExtraBlock = 1u << 31;

constexpr std::uint32_t kHeaderSize = 4;
constexpr std::uint32_t kLinkSize = 8;
constexpr std::uint32_t kCompactLinkSize = 6;
constexpr std::uint32_t kLinkIdSize = 4;
constexpr std::uint32_t kBorderTwinSize = 4;
// A page's records end at a header of link count 0, or when this many bytes or fewer of
// the page remain after a record.
constexpr std::uint32_t kPageTail = 4;
// The terminator the expansion writes: three fill bytes, then the stored top byte.
constexpr std::uint8_t kTerminatorFill = 0xCD;

// ".sep" entries: float x, float y, one 32-bit word; floor(page size / 12) per page.
constexpr std::uint32_t kSepEntrySize = 12;

// "Index": 16-bit values in preorder; this value opens an inner node, others are pages.
constexpr std::uint16_t kIndexInner = 0xFFFF;

constexpr std::uint32_t LinkCount(std::uint32_t header) {
    return (header >> kLinkCountShift) & kLinkCountMask;
}

// Bytes of a turn table whose count byte is c: 4 for 0..3 entries, 8 for 4..6, ...
constexpr std::uint32_t TurnTableSize(std::uint8_t count) {
    return count == 0 ? 4u : 4u * (1u + (count - 1u) / 3u);
}

// Bytes of an extra block whose first byte (the words after its header word) is c.
constexpr std::uint32_t ExtraBlockSize(std::uint8_t count) {
    return 4u + 4u * count;
}

// The size of the expanded record at record, or 0 when it does not lie whole within the
// available bytes (or has no links).
inline std::uint32_t ExpandedRecordSize(const std::uint8_t* record, std::uint32_t available) {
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
