#include "mapdata/index/CollatedCompare.h"
#include "mapdata/index/NameFolding.h"
#include "mapdata/index/WeightTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Collation, CollatedCompareGivesTheWeightDifference) {
    EXPECT_LT(CollatedCompare(L"abc", L"ABD"), 0);
    EXPECT_EQ(CollatedCompare(L"abc", L"ABD"), 32 * 'C' - 32 * 'D');
    EXPECT_GT(CollatedCompare(L"ab", L"a"), 0);
    EXPECT_EQ(CollatedCompare(L"ab", L"a"), 32 * 'B');
    EXPECT_EQ(CollatedCompare(L"a", L"ab"), -32 * 'B');
    EXPECT_EQ(CollatedCompare(L"M\u00fcller", L"M\u00dcLLER"), 0);
    EXPECT_EQ(CollatedCompare(L"\u00e9", L"e"), 2);        // é = E+2
    EXPECT_LT(CollatedCompare(L"Gr\u00fcn", L"Grun"), 10); // ü = U+1
    EXPECT_LT(CollatedCompare(L"Gr\u00fcn", L"Grv"), 0);
    EXPECT_EQ(CollatedCompare(nullptr, L"a"), 0);
    EXPECT_EQ(CollatedCompare(L"", L""), 0);
}

TEST(Collation, SeparatorsAreComparedNotSkipped) {
    EXPECT_NE(CollatedCompare(L"Sankt-Peter", L"SanktPeter"), 0);
    EXPECT_LT(CollatedCompare(L"A B", L"AB"), 0); // space weighs below every letter
}

TEST(Collation, CharactersAboveLatin1SortAfterIt) {
    EXPECT_EQ(CollationWeight(L'\u0100'), 32 * 0x100);
    EXPECT_GT(CollatedCompare(L"\u0141odz", L"\u00ffz"), 0);
    EXPECT_EQ(CollationWeight(static_cast<wchar_t>(0x7FFFFFFF)), 32 * 0x10FFFF);
}

TEST(Collation, FoldCharacterRunsAndDigraphs) {
    struct Case {
        std::string name;
        bool reduce;
        bool umlaut;
        std::string folded;
    };
    const Case cases[] = {
        {"M\xFCller", false, false, "MULLER"},
        {"Mueller", false, false, "MUELLER"},
        {"Mueller", true, false, "MULLER"},
        {"Mueller", false, true, "M\xDCLLER"},
        {"Koeln", false, true, "K\xD6LN"},
        {"Baer", true, true, "BAR"},
        {"Bad  --  T\xF6lz", false, false, "BAD TOLZ"},
        {"St. Peter-Ording", false, false, "ST PETER ORDING"},
        {"AE", true, false, "A"},
        {"E", true, false, "E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldNameCharacters(c.name.c_str(), c.reduce, c.umlaut), c.folded) << c.name;

    const std::string text = "A-/ B";
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(text.c_str()) + 1;
    EXPECT_EQ(FoldCharacter(p, false, false), ' ');
    EXPECT_EQ(*p, ' '); // left on the last character of the run
}

TEST(Collation, ClassifyNameOnAccentsAndDigraphs) {
    EXPECT_EQ(ClassifyName("M\xDCLLER"), kNameHasAccents);
    EXPECT_EQ(ClassifyName("MUELLER"), kNameHasDigraphs);
    EXPECT_EQ(ClassifyName("BAD T\xD6LZ"), 0u);
    EXPECT_EQ(ClassifyName("M\xDCNCHEN-OBERMUEHLE"), 0u);
    EXPECT_EQ(ClassifyName("K\xD6NIGSAUE"), kNameHasAccents | kNameHasDigraphs);
    // An umlaut followed by E is noted as an accent; the E is not a digraph of its own.
    EXPECT_EQ(ClassifyName("M\xFC"
                           "ehle"),
              kNameHasAccents);
    EXPECT_EQ(ClassifyName("BERLIN"), 0u);
    EXPECT_EQ(ClassifyName("\xC4\xC4"), kNameHasAccents);
    EXPECT_EQ(ClassifyName(""), 0u);
}

} // namespace
