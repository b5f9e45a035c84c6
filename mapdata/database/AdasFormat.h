#pragma once
// The layout of one record of "ADAS.fsx" (the bytes after the record's length):
//   0   uint32 key (object id)
//   4   uint32 flags: bit 0 packed word, bit 1 text block, bit 2 sign item array
//   8   uint32 packed word
//   12  96-byte text block: uint16 byte length of the items, then the text items
//   12 or 108: sign item array: uint16 byte length, then 6-byte sign items
// Text item: uint32 header (bits 0-1 kind, 2-11 value, 12-14 class), uint16 length n,
// n bytes whose last one is not part of the text. Sign item: uint16 a, uint16 b (bit 15
// marker, bits 0-14 sign number), uint16 not read.

#include <cstdint>

namespace AdasFormat {

constexpr std::uint32_t kKeyOffset = 0;
constexpr std::uint32_t kFlagsOffset = 4;
constexpr std::uint32_t kPackedOffset = 8;
constexpr std::uint32_t kBlocksOffset = 12;
constexpr std::uint32_t kTextBlockSize = 96;

constexpr std::uint32_t kHasPacked = 1u << 0;
constexpr std::uint32_t kHasTextBlock = 1u << 1;
constexpr std::uint32_t kHasSignItems = 1u << 2;

constexpr std::uint32_t kBlockLengthSize = 2;
constexpr std::uint32_t kTextItemHeaderSize = 6;
constexpr std::uint32_t kSignItemSize = 6;

// Packed word fields: {shift, width}.
constexpr std::uint32_t kValueAShift = 0, kValueABits = 10;
constexpr std::uint32_t kValueBShift = 10, kValueBBits = 4;
constexpr std::uint32_t kValueCShift = 14, kValueCBits = 2;
constexpr std::uint32_t kValueDShift = 16, kValueDBits = 3;
constexpr std::uint32_t kHasValueEBit = 19;
constexpr std::uint32_t kValueEShift = 20, kValueEBits = 8;
constexpr std::int32_t kValueEBias = 100;
constexpr std::uint32_t kRecordSignKindShift = 28, kRecordSignKindBits = 2;
constexpr std::uint32_t kRecordSignFlagBit = 30;
constexpr std::uint32_t kRecordSignNumberBit = 31;

// Text item header fields.
constexpr std::uint32_t kTextKindShift = 0, kTextKindBits = 2;
constexpr std::uint32_t kTextValueShift = 2, kTextValueBits = 10;
constexpr std::uint32_t kTextClassShift = 12, kTextClassBits = 3;

// Sign item word b.
constexpr std::uint16_t kSignMarkerBit = 0x8000;
constexpr std::uint16_t kSignNumberMask = 0x7FFF;

constexpr std::uint32_t Field(std::uint32_t word, std::uint32_t shift, std::uint32_t bits) {
    return (word >> shift) & ((1u << bits) - 1);
}

} // namespace AdasFormat
