#include "mapdata/index/ComparatorList.h"
#include "mapdata/index/ComparatorSets.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/KeyFieldList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A string field of `width` bytes holding `text`, zero-padded (or cut) to the width.
std::vector<std::uint8_t> Field(const std::string& text, std::size_t width) {
    std::vector<std::uint8_t> bytes(width, 0);
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), width));
    return bytes;
}

int CompareStrings(ComparatorSet set, std::uint32_t column, const std::string& key,
                   const std::string& record, std::uint32_t type = kFieldString16) {
    std::uint32_t width = FieldTypeWidth(type);
    auto k = Field(key, width);
    auto r = Field(record, width);
    return GetComparator(set, type, column)->Compare({k.data(), width}, {r.data(), width});
}

template <typename T> int CompareNumbers(std::uint32_t type, T key, T record) {
    std::uint8_t k[sizeof(T)];
    std::uint8_t r[sizeof(T)];
    std::memcpy(k, &key, sizeof(T));
    std::memcpy(r, &record, sizeof(T));
    return GetComparator(ComparatorSet::Folding, type, 6)->Compare({k, sizeof(T)}, {r, sizeof(T)});
}

TEST(Comparators, NumericComparatorsOfEveryType) {
    EXPECT_EQ(CompareNumbers<std::int8_t>(kFieldInt8, -1, 1), -1);
    EXPECT_EQ(CompareNumbers<std::uint8_t>(kFieldUInt8, 0xFF, 1), 1);
    EXPECT_EQ(CompareNumbers<std::int16_t>(kFieldInt16, -300, -300), 0);
    EXPECT_EQ(CompareNumbers<std::uint16_t>(kFieldUInt16, 0x8000, 0x7FFF), 1);
    EXPECT_EQ(CompareNumbers<std::int32_t>(kFieldInt32, -5, 3), -1);
    EXPECT_EQ(CompareNumbers<std::uint32_t>(kFieldUInt32, 0xFFFFFFFFu, 3), 1);
    EXPECT_EQ(CompareNumbers<float>(kFieldFloat, 1.5f, 2.5f), -1);
    EXPECT_EQ(CompareNumbers<double>(kFieldDouble, 2.0, -2.0), 1);
    // Signed 64-bit: the high word decides first, signed.
    EXPECT_EQ(CompareNumbers<std::int64_t>(kFieldInt64, -1, 0x100000000LL), -1);
    EXPECT_EQ(CompareNumbers<std::int64_t>(kFieldInt64, 0x1FFFFFFFFLL, 0x100000000LL), 1);
    // Unsigned 64-bit: low words compare unsigned.
    EXPECT_EQ(CompareNumbers<std::uint64_t>(kFieldUInt64, 0xFFFFFFFFull, 0x1ull), 1);
    EXPECT_EQ(CompareNumbers<std::uint64_t>(kFieldUInt64, 1ull << 63, 1ull), 1);
    // An unordered pair compares equal.
    EXPECT_EQ(CompareNumbers<float>(kFieldFloat, std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
    EXPECT_EQ(CompareNumbers<double>(kFieldDouble, 1.0, std::numeric_limits<double>::quiet_NaN()),
              0);
}

TEST(Comparators, NumericTypesHaveOneComparatorInEveryColumnOfBothSets) {
    for (std::uint32_t type : {kFieldInt8, kFieldUInt32, kFieldDouble, kFieldUInt64}) {
        const KeyComparator* first = GetComparator(ComparatorSet::Folding, type, 0);
        for (std::uint32_t column = 0; column < kCollationColumnCount; ++column) {
            EXPECT_EQ(GetComparator(ComparatorSet::Folding, type, column), first);
            EXPECT_EQ(GetComparator(ComparatorSet::Collating, type, column), first);
        }
    }
    EXPECT_EQ(GetComparator(ComparatorSet::Collating, kFieldString8, 6),
              GetComparator(ComparatorSet::Collating, kFieldString8, 5));
    EXPECT_NE(GetComparator(ComparatorSet::Folding, kFieldString8, 6),
              GetComparator(ComparatorSet::Folding, kFieldString8, 5));
    EXPECT_EQ(GetComparator(ComparatorSet::Folding, kFieldInvalid, 0), nullptr);
    EXPECT_EQ(GetComparator(ComparatorSet::Folding, kFieldInt8, 7), nullptr);
}

TEST(Comparators, StringComparatorsOnKeysAndRecords) {
    struct Case {
        ComparatorSet set;
        std::uint32_t column;
        std::string key;
        std::string record;
        int expected;
    };
    const Case cases[] = {
        // A key equals every record that begins with it.
        {ComparatorSet::Collating, 6, "BERG", "BERG", 0},
        {ComparatorSet::Collating, 6, "BERG", "BERGEN", 0},
        {ComparatorSet::Folding, 6, "BERG", "BERG", 0},
        {ComparatorSet::Folding, 6, "BERG", "BERGEN", 0},
        // A record that ends early sorts before a longer key.
        {ComparatorSet::Collating, 6, "BERGEN", "BERG", 1},
        // Folding: a first character that sorts before answers 2, later ones -1.
        {ComparatorSet::Folding, 6, "ABEL", "BAUM", kCompareStopScan},
        {ComparatorSet::Folding, 6, "BEA", "BEB", -1},
        {ComparatorSet::Folding, 6, "BAUM", "ABEL", 1},
        // Folding column 6 is blind to case and accents.
        {ComparatorSet::Folding, 6, "muller", "M\xDCLLER", 0},
        {ComparatorSet::Folding, 0, "muller", "MULLER", 1},
        // Collating column 6 uses table 5: case-blind, accents after their letter.
        {ComparatorSet::Collating, 6, "abc", "ABC", 0},
        {ComparatorSet::Collating, 6, "\xE9t\xE9", "ETE", 1},
        {ComparatorSet::Collating, 6, "\xE9t\xE9", "FA", -1},
        {ComparatorSet::Collating, 4, "\xE9", "\xC9", 1},
        {ComparatorSet::Collating, 0, "a", "B", 1},
        {ComparatorSet::Collating, 1, "a", "B", -1},
        // Umlaut tables: Ü directly after U.
        {ComparatorSet::Collating, 2, "M\xDC", "MU", 1},
        {ComparatorSet::Collating, 2, "M\xDC", "MV", -1},
        {ComparatorSet::Collating, 3, "STRA\xDF", "STRAZ", 1},
        {ComparatorSet::Collating, 3, "STRA\xDF", "STRA{", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareStrings(c.set, c.column, c.key, c.record), c.expected)
            << c.key << " / " << c.record << " column " << c.column;
}

TEST(Comparators, CollatingLongKeysAnswerAsTheByteWalk) {
    // Runs of equal bytes are passed over eight at a time; the answers stay those of the
    // walk byte by byte: where the bytes first differ, where the key or the record ends.
    struct Case {
        std::string key;
        std::string record;
        int expected;
    };
    const Case cases[] = {
        {"STREET0000123", "STREET0000124", -1},
        {"STREET0000125", "STREET0000124", 1},
        {"LONGSTREETNAMES", "longstreetnames", 0}, // bytes differ, weights do not
        {"SIXTEENCHARSXXXXA", "SIXTEENCHARSXXXXB", -1},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", 0}, // the key ends after 16
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", 1}, // the record ends first
        {"ABCDEFG", "ABCDEFGH", 0},                   // zero inside the first word
        {"ABCDEFGH", "ABCDEFG", 1},
        {std::string(32, 'Z'), std::string(32, 'Z'), 0}, // the whole width, no terminator
        {std::string(31, 'Z') + "A", std::string(32, 'Z'), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareStrings(ComparatorSet::Collating, 6, c.key, c.record, kFieldString32),
                  c.expected)
            << c.key << " / " << c.record;
}

TEST(Comparators, StringFieldThatFillsItsWidthIsReadOnlyWithinIt) {
    // Type 8 fields of 8 bytes with no terminating zero, followed by other bytes.
    const std::uint8_t key[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'X'};
    const std::uint8_t record[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'Y'};
    for (ComparatorSet set : {ComparatorSet::Folding, ComparatorSet::Collating})
        EXPECT_EQ(GetComparator(set, kFieldString8, 6)->Compare({key, 8}, {record, 8}), 0);
    EXPECT_EQ(GetNameMatchComparator()->Compare({key, 8}, {record, 8}), 0);
}

TEST(Comparators, NameMatchFindsTheKeyAnywhereWithSpellingVariants) {
    struct Case {
        std::string key;
        std::string record;
        int expected;
    };
    const Case cases[] = {
        {"MUELLER", "M\xDCLLER", 0},
        {"M\xDCLLER", "MUELLER", 0},
        {"STRASSE",
         "STRA\xDF"
         "E",
         0},
        {"strasse", "HAUPTSTRASSE", 0},
        {"BACH", "AMBACH", 0},
        {"BACH", "BAD TOLZ", 1},
        {"", "ANYTHING", 0},
        {"AMBACHX", "AMBACH", 1},
        {"KOELN", "K\xD6LN", 0},
        {"OBER-", "OBER ", 0}, // separators fold to a space
    };
    for (const Case& c : cases) {
        auto k = Field(c.key, 64);
        auto r = Field(c.record, 64);
        EXPECT_EQ(GetNameMatchComparator()->Compare({k.data(), 64}, {r.data(), 64}), c.expected)
            << c.key << " in " << c.record;
    }
    std::uint8_t key[] = {'A', 0};
    EXPECT_EQ(GetNameMatchComparator()->Compare({key, 2}, {nullptr, 0}), 1);
    EXPECT_EQ(GetNameMatchComparator()->Compare({nullptr, 0}, {nullptr, 0}), 0);
}

// Records of {uint16 code, 16-byte name, uint32 value}; the key covers the first two.
struct ListFixture {
    KeyFieldList fields;
    ListFixture() {
        const std::uint16_t types[] = {kFieldUInt16, kFieldString16, kFieldUInt32};
        EXPECT_TRUE(fields.Build(types, 3, 2));
    }
    static std::vector<std::uint8_t> Record(std::uint16_t code, const std::string& name,
                                            std::uint32_t value) {
        std::vector<std::uint8_t> bytes(22, 0);
        std::memcpy(bytes.data(), &code, 2);
        std::memcpy(bytes.data() + 2, name.data(), std::min<std::size_t>(name.size(), 16));
        std::memcpy(bytes.data() + 18, &value, 4);
        return bytes;
    }
};

TEST(Comparators, ComparatorListComparesOnlyTheFieldsTheKeyCovers) {
    ListFixture f;
    ComparatorList folding = ComparatorList::FromKeyFields(f.fields, ComparatorSet::Folding, 6);
    ASSERT_EQ(folding.Entries().size(), 2u);
    auto record = ListFixture::Record(7, "BERGEN", 99);

    // A key of the first field alone matches every record with that first field.
    std::uint16_t code = 7;
    EXPECT_EQ(folding.Compare(reinterpret_cast<std::uint8_t*>(&code), 2, record.data(), 22), 0);
    code = 8;
    EXPECT_EQ(folding.Compare(reinterpret_cast<std::uint8_t*>(&code), 2, record.data(), 22), 1);

    auto key = ListFixture::Record(7, "BERG", 0);
    EXPECT_EQ(folding.Compare(key.data(), 18, record.data(), 22), 0);
    // A key cut inside the name field compares the part it holds.
    key = ListFixture::Record(7, "BERGX", 0);
    EXPECT_EQ(folding.Compare(key.data(), 6, record.data(), 22), 0);
    EXPECT_EQ(folding.Compare(key.data(), 7, record.data(), 22), 1);
    // A key cut inside a numeric field leaves that field unconstrained.
    std::uint8_t half = 9;
    EXPECT_EQ(folding.Compare(&half, 1, record.data(), 22), 0);
    // A record (or page key) shorter than the key compares only what it holds.
    key = ListFixture::Record(7, "CAT", 0);
    EXPECT_EQ(folding.Compare(key.data(), 18, record.data(), 2), 0);
    EXPECT_EQ(folding.Compare(key.data(), 18, record.data(), 3), 1);
}

TEST(Comparators, NameMatchListTestsOnlyTheLastKeyField) {
    ListFixture f;
    ComparatorList names = ComparatorList::NameMatch(f.fields);
    EXPECT_TRUE(names.LastFieldOnly());
    auto record = ListFixture::Record(7, "AMBACH", 0);
    auto key = ListFixture::Record(1234, "BACH", 0);
    EXPECT_EQ(names.Compare(key.data(), 18, record.data(), 22), 0);
    key = ListFixture::Record(7, "BECK", 0);
    EXPECT_EQ(names.Compare(key.data(), 18, record.data(), 22), 1);
}

TEST(Comparators, KeyFieldListLaysFieldsOutBackToBack) {
    KeyFieldList list;
    const std::uint16_t types[] = {kFieldString64, kFieldInt32, kFieldUInt16, kFieldDouble};
    ASSERT_TRUE(list.Build(types, 4, 3));
    ASSERT_EQ(list.FieldCount(), 4u);
    EXPECT_EQ(list.Fields()[1].offset, 64u);
    EXPECT_EQ(list.Fields()[2].offset, 68u);
    EXPECT_EQ(list.Fields()[3].offset, 70u);
    EXPECT_EQ(list.KeySize(), 70u);
    EXPECT_EQ(list.FieldsSize(), 78u);

    const std::uint16_t bad[] = {kFieldInt8, 16};
    EXPECT_FALSE(list.Build(bad, 2, 1));
    EXPECT_EQ(list.FieldCount(), 0u);
    EXPECT_FALSE(list.Build(types, 2, 3)); // more key fields than fields
}

} // namespace
