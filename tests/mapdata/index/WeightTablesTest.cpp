#include "mapdata/index/WeightTables.h"

#include <gtest/gtest.h>

namespace {

std::int32_t Weight(std::uint32_t table, std::uint8_t c) {
    return GetWeightTable(table)[c];
}

TEST(WeightTables, SingleEntriesOfEachTable) {
    struct Case {
        std::uint32_t table;
        std::uint8_t code;
        std::int32_t weight;
    };
    const Case cases[] = {
        {kWeightByteOrder, 'a', 32 * 'a'},
        {kWeightByteOrder, 0xE9, 32 * 0xE9},
        {kWeightCaseBlind, 'a', 32 * 'A'},
        {kWeightCaseBlind, 0xE9, 32 * 0xC9}, // é weighs as É
        {kWeightCaseBlind, 0xF7, 32 * 0xF7}, // ÷ keeps its weight
        {kWeightCaseBlind, 0xFF, 32 * 0xFF}, // ÿ lies above 252
        {kWeightUmlaut, 0xC4, 32 * 'A' + 1},
        {kWeightUmlaut, 0xFC, 32 * 'u' + 1},
        {kWeightUmlaut, 0xDF, 32 * 's' + 1},
        {kWeightUmlaut, 'u', 32 * 'u'},
        {kWeightUmlautCaseBlind, 0xDF, 3681},
        {kWeightUmlautCaseBlind, 0xE4, 32 * 'A' + 1}, // ä takes Ä's new weight
        {kWeightUmlautCaseBlind, 's', 32 * 'S'},
        {kWeightAccent, 0xE9, 32 * 'e' + 2},
        {kWeightAccent, 0xC9, 32 * 'E' + 2},
        {kWeightAccent, 0xFF, 32 * 'y' + 2},
        {kWeightAccent, 0xDF, 32 * 'S' + 1},
        {kWeightAccent, 0xD0, 32 * 'D' + 1},
        {kWeightAccent, 0xF0, 32 * 0xF0},
        {kWeightAccentCaseBlind, 0xE9, 32 * 'E' + 2},
        {kWeightAccentCaseBlind, 0xC9, 32 * 'E' + 2},
        {kWeightAccentCaseBlind, 0xFF, 32 * 'Y' + 2},
        {kWeightAccentCaseBlind, 0xE6, 32 * 'A' + 7},
        {kWeightAccentCaseBlind, 0xD0, 32 * 0xD0}, // Ð is not changed here
        {kWeightAccentCaseBlind, 'z', 32 * 'Z'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Weight(c.table, c.code), c.weight)
            << "table " << c.table << " code " << int(c.code);
}

TEST(WeightTables, AccentedLettersSortBetweenTheirBaseAndTheNextLetter) {
    // é after e and before f in table 4; é and É the same in table 5.
    EXPECT_GT(Weight(kWeightAccent, 0xE9), Weight(kWeightAccent, 'e'));
    EXPECT_LT(Weight(kWeightAccent, 0xE9), Weight(kWeightAccent, 'f'));
    EXPECT_EQ(Weight(kWeightAccentCaseBlind, 0xE9), Weight(kWeightAccentCaseBlind, 0xC9));
    // ß in table 3: after every unaccented letter of either case, before the code 123.
    for (int c = 'A'; c <= 'Z'; ++c) {
        EXPECT_LT(Weight(kWeightUmlautCaseBlind, c), 3681);
        EXPECT_LT(Weight(kWeightUmlautCaseBlind, c + 32), 3681);
    }
    EXPECT_LT(3681, Weight(kWeightUmlautCaseBlind, 123));
}

TEST(WeightTables, FoldingTableMapsLettersToUpperCaseBaseAndSeparatorsToSpace) {
    struct Case {
        std::uint8_t code;
        std::uint8_t folded;
    };
    const Case cases[] = {
        {'a', 'A'},  {'Z', 'Z'},  {'7', '7'},  {0x05, 0x05}, {'-', ' '},  {'/', ' '},
        {'\\', ' '}, {'(', ' '},  {'{', ' '},  {0xBF, ' '},  {0xC0, 'A'}, {0xC6, 'A'},
        {0xE5, 'A'}, {0xE7, 'C'}, {0xCB, 'E'}, {0xEF, 'I'},  {0xF1, 'N'}, {0xD8, 'O'},
        {0xF6, 'O'}, {0xFC, 'U'}, {0xDD, 'Y'}, {0xFF, 'Y'},  {0xDF, 'S'}, {0xD0, ' '},
        {0xD7, ' '}, {0xDE, ' '}, {0xF0, ' '}, {0xF7, ' '},  {0xFE, ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldByte(c.code), c.folded) << "code " << int(c.code);
        EXPECT_EQ(Weight(kWeightFolding, c.code), c.folded);
    }
}

} // namespace
