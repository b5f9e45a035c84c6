#pragma once
// The index file format: a sequence of pages of the header's page size. Page 0 starts
// with the 550-byte header; pages 1 to P hold the records, R = pageSize / recordSize to
// a page; the page key table (P entries of pageKeySize bytes, the leading key fields of
// the first record of each data page) starts at (P + 1) x pageSize. Little-endian.

#include "mapdata/index/IndexErrors.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace IndexFormat {

constexpr std::uint32_t kHeaderSize = 550;
constexpr std::uint32_t kMagic = 0x12BB329;
// Oldest version read, and the first that may be scrambled.
constexpr std::uint32_t kMinVersion = 9021996;
constexpr std::uint32_t kScrambleVersion = 9021997;

constexpr std::uint32_t kMagicOffset = 2;
constexpr std::uint32_t kVersionOffset = 6;
constexpr std::uint32_t kPageSizeOffset = 10;
constexpr std::uint32_t kRecordSizeOffset = 12;
constexpr std::uint32_t kPageKeySizeOffset = 14;
constexpr std::uint32_t kRecordCountOffset = 16;
constexpr std::uint32_t kFieldCountOffset = 26;
constexpr std::uint32_t kKeyCountOffset = 28;
constexpr std::uint32_t kFieldTypesOffset = 30;
constexpr std::uint32_t kScrambleFlagOffset = 548;
// The field type codes lie between their offset and the scramble flag.
constexpr std::uint32_t kMaxFieldCount = (kScrambleFlagOffset - kFieldTypesOffset) / 2;

} // namespace IndexFormat

struct IndexHeader {
    std::uint32_t version = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t pageKeySize = 0;
    std::uint32_t recordCount = 0;
    std::uint32_t keyCount = 0;
    std::vector<std::uint16_t> fieldTypes;
    bool scrambled = false;

    std::uint32_t RecordsPerPage() const { return recordSize != 0 ? pageSize / recordSize : 0; }
    // Number of data pages, P.
    std::uint32_t PageCount() const;
};

// Reads and checks the header bytes. Answers 0, or kBadHeader for fewer than 550 bytes,
// a wrong magic or an inconsistent layout (record size 0 or larger than the page, fields
// past the record, key fields past the page key entry, more key fields than fields,
// unknown field types), kOldVersion for a version below kMinVersion.
std::uint32_t ParseIndexHeader(const std::uint8_t* bytes, std::size_t size, IndexHeader& out);
