/*
 * Runs tables of house-number sides through HouseNumberInfo and compares what it finds and what it
 * lists. Sides and N build the input: an object with a scheme and an array of numbers per side,
 * and a number with an optional letter. Contains answers twice, by its result and through the
 * position it is given, so both are compared for hits and misses alike. GetNumbers adds texts to a
 * list the caller owns and sorts the whole list, so a test that counts texts has to start from an
 * empty one. The remaining tests cover the limit on very long ranges and the state after
 * construction and Clear.
 */
#include "framework/geo/HouseNumberInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The defaults describe a street with one side: the second array stays empty under scheme 0, and
// mode 1 is also what a new HouseNumberInfo holds. A case about the second side or about sequences
// must therefore pass those arguments itself.
HouseNumberInfo Sides(std::uint32_t combined, std::uint32_t firstScheme, HouseNumberArray first,
                      std::uint32_t secondScheme = 0, HouseNumberArray second = {},
                      std::uint32_t mode = 1) {
    HouseNumberInfo info;
    info.combinedScheme = combined;
    info.firstScheme = firstScheme;
    info.secondScheme = secondScheme;
    info.firstNumbers = std::move(first);
    info.secondNumbers = std::move(second);
    info.mode = mode;
    return info;
}

// A letter of 0 means a bare number. The cast keeps 16 bits, so N(6, 0xFFFF) still carries the
// largest code.
HouseNumber N(std::uint32_t value, wchar_t letter = 0) {
    return HouseNumber{value, static_cast<std::uint16_t>(letter)};
}

// What the caller leaves in the position: it stays when no range test runs.
constexpr HouseNumberPosition kUntouched{99, 99};

} // namespace

// Under a parity scheme the index counts steps of two: for 8 in 2 to 20 it is (8 - 2) / 2 = 3 of
// (20 - 2) / 2 + 1 = 10, and from 20 downward (20 - 8) / 2 = 6. A letter at an end turns the
// halving off: 2 to 6B spans 4 + 2 = 6, so the count is 7 and 6A has index 4 + 1 = 5. Combined
// scheme 2 finds 7 in the first array, 2 to 20, because parity is not tested, and (7 - 2) / 2
// rounds down to 2.
TEST(HouseNumberInfoTest, ContainsAndPosition) {
    struct Case {
        const char* what;
        HouseNumberInfo info;
        HouseNumber number;
        bool contained;
        HouseNumberPosition position;
    };
    const Case cases[] = {
        {"even range", Sides(0, 2, {N(2), N(20)}), N(8), true, {3, 10}},
        {"even range, odd number", Sides(0, 2, {N(2), N(20)}), N(9), false, kUntouched},
        {"even range downward", Sides(0, 2, {N(20), N(2)}), N(8), true, {6, 10}},
        {"even range beyond its end", Sides(0, 12, {N(2), N(20)}), N(22), false, {0, 1}},
        {"odd range downward, last number", Sides(0, 13, {N(19), N(1)}), N(1), true, {9, 10}},
        {"continuous range", Sides(0, 4, {N(1), N(9)}), N(8), true, {7, 9}},
        {"continuous range, outside", Sides(0, 14, {N(1), N(9)}), N(12), false, {0, 1}},
        {"continuous scheme read as a list", Sides(0, 4, {N(1), N(9), N(15)}), N(15), true, {2, 3}},
        {"list", Sides(0, 5, {N(3), N(7), N(11)}), N(7), true, {1, 3}},
        {"list, missing number", Sides(0, 15, {N(3), N(7), N(11)}), N(5), false, {0, 1}},
        {"list skips empty entries", Sides(0, 5, {N(0), N(7)}), N(0), false, {0, 1}},
        {"single number", Sides(0, 3, {N(5)}), N(5), true, {0, 1}},
        {"single number, another", Sides(0, 3, {N(5)}), N(7), false, {0, 1}},
        {"single number, same value other letter", Sides(0, 4, {N(5)}), N(5, L'A'), false, {0, 1}},
        {"empty side", Sides(0, 2, {}), N(2), false, {0, 1}},
        {"ends from the last two", Sides(0, 2, {N(0), N(0), N(4), N(12)}), N(8), true, {2, 5}},
        {"no two numbers for the ends", Sides(0, 2, {N(0), N(10)}), N(8), false, {0, 1}},
        {"letters on one number", Sides(0, 4, {N(8, L'A'), N(8, L'C')}), N(8, L'B'), true, {1, 3}},
        {"letters on one number, bare number",
         Sides(0, 4, {N(8, L'A'), N(8, L'C')}),
         N(8),
         false,
         {0, 1}},
        {"range ending in a letter", Sides(0, 2, {N(2), N(6, L'B')}), N(6, L'A'), true, {5, 7}},
        {"range ending in a letter, plain number",
         Sides(0, 2, {N(2), N(6, L'B')}),
         N(4),
         true,
         {2, 7}},
        {"widest continuous range",
         Sides(0, 4, {N(1), N(0x80000000u)}),
         N(5),
         true,
         {4, 0x80000000u}},
        {"other side scheme", Sides(0, 7, {N(1), N(9)}), N(3), false, kUntouched},
        // Sequences along the street (mode other than 1): between neighbours, position {0, 1}.
        {"sequence, between first pair",
         Sides(0, 2, {N(2), N(10), N(6)}, 0, {}, 2),
         N(4),
         true,
         {0, 1}},
        {"sequence, between second pair",
         Sides(0, 2, {N(2), N(10), N(6)}, 0, {}, 2),
         N(8),
         true,
         {0, 1}},
        {"sequence, beyond", Sides(0, 2, {N(2), N(10), N(6)}, 0, {}, 2), N(12), false, {0, 1}},
        {"sequence of a list", Sides(0, 5, {N(3), N(7), N(11)}, 0, {}, 2), N(5), true, {0, 1}},
        {"sequence of one number", Sides(0, 4, {N(5)}, 0, {}, 2), N(6), false, {0, 1}},
        // Each side by its own scheme.
        {"second side", Sides(0, 2, {N(2), N(20)}, 3, {N(1), N(19)}), N(7), true, {3, 10}},
        {"neither side", Sides(0, 2, {N(2), N(20)}, 3, {N(1), N(19)}), N(21), false, {0, 1}},
        // Combined 2 or 4: either array, without a parity test.
        {"combined 2", Sides(2, 2, {N(2), N(20)}, 3, {N(1), N(19)}), N(7), true, {2, 10}},
        {"combined 4, second array",
         Sides(4, 0, {N(2), N(8)}, 0, {N(11), N(19)}),
         N(15),
         true,
         {2, 5}},
        // Combined 3: odd numbers on the all-odd side, even ones on the all-even side.
        {"combined 3, odd", Sides(3, 0, {N(1), N(19)}, 0, {N(2), N(20)}), N(7), true, {3, 10}},
        {"combined 3, even", Sides(3, 0, {N(1), N(19)}, 0, {N(2), N(20)}), N(8), true, {3, 10}},
        {"combined 3, no side of that parity", Sides(3, 0, {N(1), N(19)}, 0, {N(3), N(21)}), N(8),
         false, kUntouched},
        {"combined 3, empty sides", Sides(3, 0, {}, 0, {}), N(8), false, kUntouched},
        {"combined other", Sides(7, 2, {N(2), N(20)}), N(8), false, kUntouched},
    };
    for (const Case& c : cases) {
        // Starting from kUntouched in every round separates a miss that wrote {0, 1} from a case
        // in which nothing was written. A position carried over from the previous case would hide
        // that difference.
        HouseNumberPosition position = kUntouched;
        EXPECT_EQ(c.contained, c.info.Contains(c.number, position)) << c.what;
        EXPECT_EQ(c.position.index, position.index) << c.what;
        EXPECT_EQ(c.position.count, position.count) << c.what;
    }
}

// The order is that of texts, not of values, which is why "10" stands before "3". A range that
// ends in a letter lists the bare number first and then its letters, as in 6, 6A, 6B, while a
// range that starts at 3A goes on with 4 and not with 3B.
TEST(HouseNumberInfoTest, GetNumbersListsBothSidesSorted) {
    using Texts = std::vector<std::wstring>;
    struct Case {
        const char* what;
        HouseNumberInfo info;
        Texts expected;
    };
    const Case cases[] = {
        {"odd and continuous",
         Sides(0, 3, {N(1), N(9)}, 4, {N(10), N(12)}),
         {L"1", L"10", L"11", L"12", L"3", L"5", L"7", L"9"}},
        {"one number to its letter", Sides(0, 4, {N(8), N(8, L'C')}), {L"8", L"8C"}},
        {"letters of one number", Sides(0, 4, {N(8, L'A'), N(8, L'C')}), {L"8A", L"8B", L"8C"}},
        {"even range to a letter",
         Sides(0, 2, {N(2), N(6, L'B')}),
         {L"2", L"4", L"6", L"6A", L"6B"}},
        {"range from a letter", Sides(0, 14, {N(3, L'A'), N(6)}), {L"3A", L"4", L"5", L"6"}},
        {"downward range", Sides(0, 13, {N(9), N(1)}), {L"1", L"3", L"5", L"7", L"9"}},
        {"ends from the last two", Sides(0, 4, {N(0), N(5), N(7)}), {L"5", L"6", L"7"}},
        {"one value", Sides(0, 4, {N(5), N(5)}), {L"5"}},
        {"list in array order, then sorted",
         Sides(0, 5, {N(3), N(0), N(7), N(11, L'A')}),
         {L"11A", L"3", L"7"}},
        {"duplicates remain",
         Sides(0, 4, {N(1), N(3)}, 4, {N(2), N(3)}),
         {L"1", L"2", L"2", L"3", L"3"}},
        // Fewer than two numbers under a range scheme list nothing.
        {"single number", Sides(0, 2, {N(4)}, 3, {}), {}},
        {"no two numbers for the ends", Sides(0, 4, {N(0), N(10)}), {}},
        {"other schemes", Sides(0, 7, {N(1), N(9)}, 0, {N(1), N(9)}), {}},
        // Values are signed decimal texts; a range up to the largest value ends.
        {"range at the top", Sides(0, 4, {N(0xFFFFFFFDu), N(0xFFFFFFFFu)}), {L"-1", L"-2", L"-3"}},
    };
    for (const Case& c : cases) {
        Texts list;
        // The result is expected to be true exactly when the list ends up with entries, so an
        // unsupported scheme and a side with too few numbers both give false.
        EXPECT_EQ(!c.expected.empty(), c.info.GetNumbers(list)) << c.what;
        EXPECT_EQ(c.expected, list) << c.what;
    }
}

// The result speaks of the list after the call, not of what was added: an object without numbers
// returns true for a list that already had entries, and still sorts it. Adding 1 to 3 to a list
// that holds "2" leaves "2" twice, since existing entries are not merged.
TEST(HouseNumberInfoTest, GetNumbersAppendsToTheCallersList) {
    std::vector<std::wstring> list{L"B", L"2"};
    HouseNumberInfo empty;
    EXPECT_TRUE(empty.GetNumbers(list));
    EXPECT_EQ((std::vector<std::wstring>{L"2", L"B"}), list);

    EXPECT_TRUE(Sides(0, 4, {N(1), N(3)}).GetNumbers(list));
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"2", L"3", L"B"}), list);

    std::vector<std::wstring> none;
    EXPECT_FALSE(empty.GetNumbers(none));
}

TEST(HouseNumberInfoTest, DamagedRangesListABoundedNumberOfTexts) {
    std::vector<std::wstring> list;
    // Without a limit this range would produce 4294967295 texts. The call still returns true, so
    // the result does not tell the caller that the list was cut.
    EXPECT_TRUE(Sides(0, 4, {N(1), N(0xFFFFFFFFu)}).GetNumbers(list));
    EXPECT_EQ(HouseNumberInfo::kMaxListedPerRange, list.size());

    // Letters up to the largest 16-bit code end as well: 5, 6, then 6A onwards.
    list.clear();
    // The expected size is 2 + 65471 = 65473. A 16-bit counter that passes 0xFFFF wraps to 0, so a
    // loop that only tests for "not above the end" would not finish here.
    EXPECT_TRUE(Sides(0, 4, {N(5), N(6, 0xFFFF)}).GetNumbers(list));
    EXPECT_EQ(2u + (0xFFFFu - L'A' + 1u), list.size());
}

TEST(HouseNumberInfoTest, ConstructionAndClear) {
    HouseNumberInfo info;
    EXPECT_EQ(0u, info.combinedScheme);
    EXPECT_EQ(0u, info.firstScheme);
    EXPECT_EQ(0u, info.secondScheme);
    EXPECT_EQ(1u, info.mode);

    // Every field gets a value other than its default first, so that a field left out by Clear
    // shows up. Mode has to return to 1, not to 0.
    info = Sides(3, 2, {N(2), N(20)}, 3, {N(1)}, 2);
    info.Clear();
    EXPECT_EQ(0u, info.combinedScheme);
    EXPECT_EQ(0u, info.firstScheme);
    EXPECT_EQ(0u, info.secondScheme);
    EXPECT_TRUE(info.firstNumbers.empty());
    EXPECT_TRUE(info.secondNumbers.empty());
    EXPECT_EQ(1u, info.mode);
}
