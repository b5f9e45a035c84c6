#pragma once
// Layout of the RIDL geometry files of a map level: the paged spatial index ".rid" and
// the packed coordinates ".dat". All values are little-endian. The reader and the test
// writer share these definitions.

#include "framework/storage/LittleEndian.h"

#include <cstdint>

namespace Ridl {

// Page 0 begins with this header.
constexpr std::uint32_t kHeaderSize = 36;
constexpr char kMagic[4] = {'R', 'I', 'D', 'L'};
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kOffsetMagic = 0;
constexpr std::uint32_t kOffsetVersion = 4;
constexpr std::uint32_t kOffsetPageSize = 8;
constexpr std::uint32_t kOffsetRootLow = 12;
constexpr std::uint32_t kOffsetSignMode = 16;
constexpr std::uint32_t kOffsetContentKind = 20;
constexpr std::uint32_t kOffsetUnread = 28;
constexpr std::uint32_t kOffsetLastEntryPage = 32;
// The high 16 bits of the root page number sit at this byte of page 0, so a page must
// hold at least these many bytes.
constexpr std::uint32_t kOffsetRootHigh = 512;
constexpr std::uint32_t kMinPageSize = kOffsetRootHigh + 2;
// Larger pages are refused as corrupt headers (they would only make huge caches).
constexpr std::uint32_t kMaxPageSize = 1u << 20;

// Content kinds of a level (header offset 20).
constexpr std::uint32_t kKindWithDatabase = 2;
constexpr std::uint32_t kKindDescriptionsOnly = 3;

// Coordinate sign modes (header offset 16), applied to the first point of an object.
constexpr std::uint32_t kSignXSigned = 0;   // x signed 24-bit, y unsigned
constexpr std::uint32_t kSignXNegative = 1; // x has its top 8 bits set, y unsigned
constexpr std::uint32_t kSignYSigned = 2;   // y signed 24-bit, x unsigned

// Entry pages 1..E and node pages above them share an 8-byte page head: a 32-bit word
// (entry pages: first byte 'E') and a signed 32-bit count.
constexpr std::uint32_t kPageHeadSize = 8;
constexpr std::uint32_t kOffsetPageCount = 4;
constexpr char kEntryPageMark = 'E';
constexpr std::uint32_t kEntriesPerPage = 127;
constexpr std::uint32_t kEntrySize = 16;
// Node entry: x0, y0, x1, y1 (signed, units of 10 micro-degrees), child page number.
constexpr std::uint32_t kNodeEntrySize = 20;

// Object ids: page number times 128 plus the slot in the page.
constexpr std::uint32_t kIdPageShift = 7;
constexpr std::uint32_t kIdSlotMask = 0x7F;

// ".dat": read in blocks; an object's data lies within one block.
constexpr std::uint32_t kBlockSize = 32768;
// Object data: a point object is x, y (3 bytes each); any other object starts with a
// 16-bit header h (point count h / 4, delta width h % 4), then the first point, then
// point count - 1 deltas of dx, dy (delta width bytes each).
constexpr std::uint32_t kCoordinateBytes = 3;
constexpr std::uint32_t kLineHeaderSize = 2;
constexpr char kPointLetter = 't';
// At most this many points of an object are decoded.
constexpr std::int16_t kMaxPoints = 500;
// Stored coordinates are units of 10 micro-degrees.
constexpr std::int32_t kUnit = 10;

using ::ReadLe16;
using ::ReadLe24;
using ::ReadLe32;

// A stored first-point coordinate pair (24-bit fields) as signed units, by sign mode.
inline void ApplySignMode(std::uint32_t mode, std::uint32_t storedX, std::uint32_t storedY,
                          std::int32_t& x, std::int32_t& y) {
    auto signExtend = [](std::uint32_t v) {
        return (v & 0x800000u) != 0 ? static_cast<std::int32_t>(v | 0xFF000000u)
                                    : static_cast<std::int32_t>(v);
    };
    x = static_cast<std::int32_t>(storedX);
    y = static_cast<std::int32_t>(storedY);
    if (mode == kSignXSigned) {
        x = signExtend(storedX);
    } else if (mode == kSignXNegative) {
        x = static_cast<std::int32_t>(storedX | 0xFF000000u);
    } else if (mode == kSignYSigned) {
        y = signExtend(storedY);
    }
}

} // namespace Ridl
