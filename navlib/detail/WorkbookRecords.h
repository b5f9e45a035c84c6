#pragma once
// The records of the log book's spreadsheet workbook: BIFF5 records, each a 16-bit record
// type, a 16-bit body length and the body, all little-endian. The fixed records are kept
// as hexadecimal text, two digits per byte in file order.

#include <cstdint>
#include <string_view>
#include <vector>

namespace workbook {

// Decodes hexadecimal text into (digits / 2) bytes, zero-filled first: "0"-"9", "A"-"F"
// and "a"-"f" are digits, high digit first; any other letter ends the decoding; any other
// character counts as 0.
std::vector<std::uint8_t> DecodeHex(std::string_view hex);

// Records 1 to 26 (workbook globals, 503 bytes) and 27 to 29 (the worksheet's start).
const std::vector<std::string_view>& LeadingRecords();
// Records 31 and 32 (the worksheet's window and end).
const std::vector<std::string_view>& TrailingRecords();

// The globals' size, which the BOUNDSHEET record names as the worksheet's offset.
constexpr std::size_t kGlobalsSize = 503;
// A cell holds at most this many characters: its record length is one byte, 8 + n.
constexpr std::size_t kMaxCellLength = 247;
constexpr std::uint32_t kMaxRow = 65535;
constexpr std::uint32_t kMaxColumn = 255;
// The extended format every cell uses.
constexpr std::uint16_t kCellFormat = 15;

// The LABEL record of one text cell; characters beyond kMaxCellLength are cut.
std::vector<std::uint8_t> LabelRecord(std::uint16_t row, std::uint16_t column,
                                      std::string_view text);

} // namespace workbook
