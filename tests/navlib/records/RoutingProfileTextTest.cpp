/*
 * Exercises the text form of the routing profiles, which is numbers separated by bars. A
 * RoutingOptions text holds a flag, two tables of eight speeds and an optional name; a
 * RoutingFactors text holds nineteen factors. For both types the tests read texts with too few,
 * enough or empty fields, look at what a failed read leaves behind, and then write a record and
 * read it back. Reading sets the valid field, and writing gives a text that reading accepts again.
 */
#include "navlib/records/RoutingFactors.h"
#include "navlib/records/RoutingOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Seventeen fields: the flag 1, then 105 to 8 for speedsA, then 120 to 20 for speedsB, with no
// name after them.
const wchar_t* const kStandardProfile = L"1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30|20";

} // namespace

TEST(RoutingOptionsTest, FreshProfileIsInvalidWithFlagOne) {
    const RoutingOptions options;
    EXPECT_EQ(options.valid, 0);
    EXPECT_EQ(options.profileFlag, 1);
    EXPECT_TRUE(options.name.empty());
    for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
        EXPECT_EQ(options.speedsA[i], 0);
        EXPECT_EQ(options.speedsB[i], 0);
    }
}

TEST(RoutingOptionsTest, StandardProfileReadsIntoFlagAndBothTables) {
    RoutingOptions options;
    ASSERT_TRUE(options.fromText(kStandardProfile));
    EXPECT_EQ(options.valid, 1);
    EXPECT_EQ(options.profileFlag, 1);
    const int a[] = {105, 45, 35, 30, 25, 15, 10, 8};
    const int b[] = {120, 100, 92, 81, 71, 55, 30, 20};
    for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
        EXPECT_EQ(options.speedsA[i], a[i]) << i;
        EXPECT_EQ(options.speedsB[i], b[i]) << i;
    }
    EXPECT_EQ(options.toText(), kStandardProfile);
}

TEST(RoutingOptionsTest, TextTable) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int flag;  // when ok
        int lastB; // speedsB[7], when ok
        const wchar_t* name;
        const wchar_t* written; // toText after reading, when ok
    };
    const Case cases[] = {
        // 16 numbers: too few.
        {L"1|105|45|35|30|25|15|10|8|120|100|92|81|71|55|30", false, 0, 0, L"", L""},
        {L"", false, 0, 0, L"", L""},
        // An 18th field is the name.
        {L"2|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|Truck", true, 2, 16, L"Truck",
         L"2|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|Truck"},
        // Empty fields are skipped, so 16 numbers with gaps stay too few ...
        {L"1||2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|", false, 0, 0, L"", L""},
        // ... and 17 with gaps are enough.
        {L"|1|2||3|4|5|6|7|8|9|10|11|12|13|14|15|16|17||", true, 1, 17, L"",
         L"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17"},
        // Each number stops at its first non-digit; a field of none reads 0.
        {L"3x|12km|x|3|4|5|6|7|8|9|10|11|12|13|14|15|-16", true, 3, -16, L"",
         L"3|12|0|3|4|5|6|7|8|9|10|11|12|13|14|15|-16"},
    };
    for (const Case& c : cases) {
        RoutingOptions options;
        // The old name serves two checks: a failed read must leave it alone, and a successful read
        // of a text without an 18th field must replace it with an empty one.
        options.name = L"old";
        EXPECT_EQ(options.fromText(c.text), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(options.valid, 0) << c.text;
            EXPECT_EQ(options.name, L"old") << c.text;
            // After a failed read only the valid field and the name are pinned down; nothing is
            // promised here about the flag and the speeds.
            continue;
        }
        EXPECT_EQ(options.valid, 1) << c.text;
        EXPECT_EQ(options.profileFlag, c.flag) << c.text;
        EXPECT_EQ(options.speedsB[7], c.lastB) << c.text;
        EXPECT_EQ(options.name, c.name) << c.text;
        EXPECT_EQ(options.toText(), c.written) << c.text;
    }
}

TEST(RoutingOptionsTest, WrittenProfileReadsBackExactly) {
    RoutingOptions written;
    // A fresh record has the flag 1, so 0 shows that the flag really travels through the text.
    written.profileFlag = 0;
    for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
        // Gives 3, 13 up to 73 in one table and 200 down to 193 in the other, so no value occurs
        // twice and a shifted or swapped field is noticed.
        written.speedsA[i] = 10 * i + 3;
        written.speedsB[i] = 200 - i;
    }
    // Covers both lengths of the text: seventeen fields without a name, eighteen with one.
    for (const wchar_t* name : {L"", L"Lorry"}) {
        written.name = name;
        RoutingOptions read;
        ASSERT_TRUE(read.fromText(written.toText())) << name;
        EXPECT_EQ(read.profileFlag, written.profileFlag);
        EXPECT_EQ(read.name, written.name);
        for (int i = 0; i < RoutingOptions::kSpeedCount; ++i) {
            EXPECT_EQ(read.speedsA[i], written.speedsA[i]);
            EXPECT_EQ(read.speedsB[i], written.speedsB[i]);
        }
    }
}

TEST(RoutingFactorsTest, TextTable) {
    const std::wstring ones =
        L"1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0";
    const std::wstring bicycle =
        L"0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|0.0|0.1|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0|1.0";
    struct Case {
        std::wstring text;
        bool ok;
        std::vector<float> leading; // the first factors as read, successful or not
    };
    const Case cases[] = {
        {ones, true, {1.0f, 1.0f}},
        {bicycle, true, {0.0f, 0.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.1f}},
        // Eighteen numbers fail; what was read stays stored.
        {L"0.5|0.25|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18", false, {0.5f, 0.25f, 3.0f}},
        // Empty fields are skipped: nineteen numbers among gaps succeed ...
        {L"|2||1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|7.5|", true, {2.0f, 1.0f}},
        // ... and eighteen among gaps fail.
        {L"2||1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1||", false, {2.0f}},
        // A twentieth number is ignored; a number stops at its first foreign character.
        {L"1.5e1|2x|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|9", true, {15.0f, 2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        RoutingFactors factors;
        EXPECT_EQ(factors.fromText(c.text), c.ok);
        EXPECT_EQ(factors.valid, c.ok ? 1 : 0);
        // Looks at the listed factors even when the read failed, because the numbers read before
        // the text ran out stay in the record while valid is 0.
        for (std::size_t i = 0; i < c.leading.size(); ++i) {
            EXPECT_FLOAT_EQ(factors.factors[i], c.leading[i]) << i;
        }
    }
    RoutingFactors last;
    ASSERT_TRUE(last.fromText(L"|2||1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|7.5|"));
    // Index 18 is the last factor. The 7.5 lands there only if the empty fields before it take up
    // no index.
    EXPECT_FLOAT_EQ(last.factors[18], 7.5f);
    RoutingFactors fresh;
    EXPECT_EQ(fresh.valid, 0);
    EXPECT_EQ(fresh.toText(), ones);
    RoutingFactors bike;
    ASSERT_TRUE(bike.fromText(bicycle));
    // Comparing with the source text also fixes the format: 1 is written as 1.0, and 0.1 without
    // the extra digits of its float value.
    EXPECT_EQ(bike.toText(), bicycle);
}

TEST(RoutingFactorsTest, WrittenFactorsReadBackExactly) {
    RoutingFactors written;
    for (int i = 0; i < RoutingFactors::kFactorCount; ++i) {
        // Mostly values without a short decimal form, such as 1/3 for index 0 and 18 + 1/21 for
        // index 18. They come back bit for bit only if enough digits are written; nine significant
        // ones are enough for a float.
        written.factors[i] = 1.0f / static_cast<float>(i + 3) + static_cast<float>(i);
    }
    RoutingFactors read;
    ASSERT_TRUE(read.fromText(written.toText()));
    for (int i = 0; i < RoutingFactors::kFactorCount; ++i) {
        // Exact equality on purpose: a tolerance would hide digits lost in the text.
        EXPECT_EQ(read.factors[i], written.factors[i]) << i;
    }
}
