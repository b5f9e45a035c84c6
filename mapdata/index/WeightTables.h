#pragma once
// The seven character tables of the collation, for 8-bit names in the Latin-1 layout
// (accented letters at codes 192 to 255):
//   0 byte order, 1 case-blind, 2 umlaut, 3 umlaut case-blind, 4 accent,
//   5 accent case-blind: weights, 32 x code with single entries changed;
//   6 folding: character codes (upper-case base letters, separators to a space).

#include <array>
#include <cstdint>

using WeightTable = std::array<std::int32_t, 256>;

enum WeightTableIndex : std::uint32_t {
    kWeightByteOrder = 0,
    kWeightCaseBlind = 1,
    kWeightUmlaut = 2,
    kWeightUmlautCaseBlind = 3,
    kWeightAccent = 4,
    kWeightAccentCaseBlind = 5,
    kWeightFolding = 6,
};

constexpr std::uint32_t kWeightTableCount = 7;

// The tables are constant data, usable from static initialisation.
extern const std::array<WeightTable, kWeightTableCount> kWeightTables;

// Table 0 to 6; other indexes give table 0.
const WeightTable& GetWeightTable(std::uint32_t index);

// Table 6 as bytes, as the name-match comparator and the name folding use it.
const std::array<std::uint8_t, 256>& FoldingTable();

inline std::uint8_t FoldByte(std::uint8_t c) {
    return FoldingTable()[c];
}
