#pragma once
// The variable-length index file format: pages of the header's page size; page 0 holds
// the 152-byte header, pages 1 to N the records, and the page key table (N entries of
// pageKeySize bytes, the key of the first record of each data page) starts at
// (N + 1) x pageSize. Inside a data page each record is a 32-bit length L followed by
// L bytes whose start holds the key fields; a length of 0, or the end of the page,
// ends the page's records. Never scrambled. Little-endian.

#include "mapdata/index/IndexErrors.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace VarIndexFormat {

constexpr std::uint32_t kHeaderSize = 152;
constexpr std::uint32_t kMagic = 0x12CC174;
constexpr std::uint32_t kMinVersion = 4022002;

constexpr std::uint32_t kMagicOffset = 0;
constexpr std::uint32_t kVersionOffset = 4;
constexpr std::uint32_t kPageSizeOffset = 8;
constexpr std::uint32_t kPageKeySizeOffset = 10;
constexpr std::uint32_t kPageCountOffset = 12;
constexpr std::uint32_t kRecordCountOffset = 16;
constexpr std::uint32_t kFieldCountOffset = 20;
constexpr std::uint32_t kFieldTypesOffset = 22;
constexpr std::uint32_t kCollationOffset = 150;
// The field type codes lie between their offset and the collation column.
constexpr std::uint32_t kMaxFieldCount = (kCollationOffset - kFieldTypesOffset) / 2;
constexpr std::uint32_t kMaxCollationColumn = 6;

// Every record starts with its 32-bit length.
constexpr std::uint32_t kLengthSize = 4;

} // namespace VarIndexFormat

struct VarIndexHeader {
    std::uint32_t version = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t pageKeySize = 0;
    std::uint32_t pageCount = 0;
    std::uint32_t recordCount = 0;
    std::vector<std::uint16_t> fieldTypes;
    std::uint32_t collationColumn = 0;
};

// Reads and checks the header bytes. Answers 0; IndexError::kBadHeader for fewer than
// 152 bytes, a wrong magic, or a layout that cannot be read (more than 64 fields, an
// unknown field type, a collation column above 6, pages too small for a record length);
// IndexError::kOldVersion for a version below 4022002.
std::uint32_t ParseVarIndexHeader(const std::uint8_t* bytes, std::size_t size, VarIndexHeader& out);
