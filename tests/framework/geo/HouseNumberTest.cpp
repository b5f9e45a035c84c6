#include "framework/geo/HouseNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(HouseNumberTest, ParseReadsTheNumberAndItsLetter) {
    struct Case {
        const wchar_t* text;
        std::uint16_t letterBefore; // what the caller left in the letter field
        std::uint32_t value;
        std::uint16_t letter;
        std::ptrdiff_t end; // characters consumed
    };
    const Case cases[] = {
        {L"12a", 0, 12, L'A', 2},
        {L"12A", 0, 12, L'A', 2},
        {L"0b", L'Z', 0, L'Z', 1}, // no letter after a zero
        {L"abc", 0, 0, 0, 0},
        {L"", L'Q', 0, L'Q', 0},
        {L"7", L'Q', 7, L'Q', 1}, // no letter: the field stays as it was
        {L"12 a", 0, 12, 0, 2},
        {L"12-14", 0, 12, 0, 2},
        {L"  42b", 0, 42, L'B', 4},
        {L"12\u00e4", 0, 12, 0x00C4, 2}, // letters beyond ASCII are letters too
        {L"12\u00df", 0, 12, 0x00DF, 2}, // and keep their code without an upper case
        {L"12\U0001D400", 0, 12, 0, 2},  // beyond 16 bits: not a letter of the device
        {L"-5a", 0, 0xFFFFFFFBu, L'A', 2},
        {L"99999999999", 0, 0x7FFFFFFFu, 0, 11}, // saturates at the 32-bit maximum
    };
    for (const Case& c : cases) {
        HouseNumber n{0, c.letterBefore};
        const wchar_t* end = ParseHouseNumber(n, c.text);
        std::uint32_t value = n.value;
        std::uint16_t letter = n.letter;
        EXPECT_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.letter, letter) << c.text;
        EXPECT_EQ(c.end, end - c.text) << c.text;
    }
}

TEST(HouseNumberTest, OrderAndDistance) {
    struct Case {
        HouseNumber a, b;
        int order; // sign of a - b in house-number order
        std::int32_t distance;
    };
    const Case cases[] = {
        {{12, 0}, {12, 0}, 0, 0},
        {{12, 0}, {12, L'A'}, -1, 1}, // one letter on one value counts 1 either way
        {{12, L'A'}, {12, 0}, 1, 1},
        {{12, L'A'}, {12, L'C'}, -1, -2},
        {{12, L'C'}, {12, L'A'}, 1, 2},
        {{12, L'B'}, {12, L'B'}, 0, 0},
        {{8, 0}, {2, 0}, 1, 6},
        {{2, 0}, {8, 0}, -1, -6},
        {{8, L'C'}, {2, 0}, 1, 9},     // C counts 3
        {{11, L'Z'}, {12, 0}, -1, 25}, // the value decides the order first
        {{2, 0}, {8, L'C'}, -1, -6},
        {{0xFFFFFFFFu, 0}, {1, 0}, 1, -2}, // 32-bit differences wrap
    };
    for (const Case& c : cases) {
        std::uint32_t av = c.a.value, bv = c.b.value;
        std::uint16_t al = c.a.letter, bl = c.b.letter;
        SCOPED_TRACE(testing::Message() << av << "/" << al << " vs " << bv << "/" << bl);
        EXPECT_EQ(c.order == 0, HouseNumberEqual(c.a, c.b));
        EXPECT_EQ(c.order < 0, HouseNumberLess(c.a, c.b));
        EXPECT_EQ(c.order > 0, HouseNumberGreater(c.a, c.b));
        EXPECT_EQ(c.order <= 0, HouseNumberLessOrEqual(c.a, c.b));
        EXPECT_EQ(c.order >= 0, HouseNumberGreaterOrEqual(c.a, c.b));
        EXPECT_EQ(c.distance, HouseNumberDistance(c.a, c.b));
    }
}
