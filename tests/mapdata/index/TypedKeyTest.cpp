#include "mapdata/index/TypedIndexFile.h"
#include "mapdata/index/TypedKeyValue.h"

#include "mapdata/index/FieldTypes.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Text(const KeyField& field) {
    return std::string(reinterpret_cast<const char*>(field.data), field.width);
}

TEST(TypedKeyValue, CopiesValuesByTheWidthOfTheirType) {
    std::uint64_t number = 0x1122334455667788ull;
    struct Case {
        std::uint32_t type;
        std::uint32_t width;
    };
    const Case cases[] = {{kFieldInt8, 1},   {kFieldUInt16, 2}, {kFieldInt32, 4},
                          {kFieldFloat, 4},  {kFieldDouble, 8}, {kFieldInt64, 8},
                          {kFieldUInt64, 8}, {kFieldUInt32, 4}};
    for (const Case& c : cases) {
        TypedKeyValue value(&number, c.type);
        KeyField bytes = value.GetBytes();
        ASSERT_EQ(bytes.width, c.width) << c.type;
        EXPECT_EQ(0, std::memcmp(bytes.data, &number, c.width));
        EXPECT_EQ(bytes.data[c.width], 0); // nothing beyond the width was copied
    }
    TypedKeyValue invalid(&number, 17);
    EXPECT_EQ(invalid.Type(), kFieldInvalid);
    EXPECT_EQ(invalid.GetBytes().data, nullptr);
    EXPECT_EQ(invalid.GetBytes().width, 0u);
}

TEST(TypedKeyValue, StringsSpanTheWholeFieldAndAreCutAtIt) {
    TypedKeyValue value("BERLIN", kFieldString16);
    KeyField bytes = value.GetBytes();
    EXPECT_EQ(bytes.width, 16u);
    EXPECT_EQ(Text(bytes), std::string("BERLIN") + std::string(10, '\0'));

    TypedKeyValue text("", kFieldString8);
    text.SetString(L"ABCDEFGHIJ");
    EXPECT_EQ(Text(text.GetBytes()), "ABCDEFGH"); // no terminating zero
    text.SetString(L"M\u00fcnchen");              // the 8-bit code page
    EXPECT_EQ(Text(text.GetBytes()), std::string("M\xFCnchen\0", 8));

    TypedKeyValue longer("A LONG NAME THAT DOES NOT FIT", kFieldString8);
    EXPECT_EQ(Text(longer.GetBytes()), "A LONG N");

    std::uint32_t n = 5;
    TypedKeyValue number(&n, kFieldUInt32);
    number.SetString(L"X");
    EXPECT_EQ(number.Type(), kFieldInvalid);
}

TEST(TypedKeyValue, AssignCopiesByItsOwnType) {
    TypedKeyValue source("LONGER TEXT", kFieldString16);
    TypedKeyValue shortText("", kFieldString8);
    shortText.Assign(source);
    EXPECT_EQ(Text(shortText.GetBytes()), "LONGER T");

    std::uint32_t big = 0xAABBCCDD;
    TypedKeyValue wide(&big, kFieldUInt32);
    std::uint16_t small = 0;
    TypedKeyValue narrow(&small, kFieldUInt16);
    narrow.Assign(wide);
    std::uint16_t got;
    std::memcpy(&got, narrow.GetBytes().data, 2);
    EXPECT_EQ(got, 0xCCDD);

    TypedKeyValue invalid;
    invalid.Assign(source);
    EXPECT_EQ(invalid.Type(), kFieldInvalid);
}

TEST(TypedIndexFile, FindsByTypedValueAndCarriesTheKeyFields) {
    TempDeviceRoot root;
    IndexFileWriter w({kFieldUInt16, kFieldString64, kFieldUInt32}, 2);
    w.SetPageSize(1024);
    const char* names[] = {"AACHEN", "BONN", "K\xD6LN", "MAINZ", "TRIER"};
    for (unsigned i = 0; i < 5; ++i)
        w.AddRecord({1u, names[i], i + 10});
    for (unsigned i = 0; i < 5; ++i)
        w.AddRecord({2u, names[i], i + 20});
    w.WriteTo(root, L"\\Maps\\Cities.fsr");

    TypedIndexFile file;
    ASSERT_TRUE(file.Open(L"\\Maps\\Cities.fsr"));
    std::uint16_t group = 2;
    TypedKeyIterator it = file.Find(TypedKeyValue(&group, kFieldUInt16), true);
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.Index(), 5u);
    ASSERT_FALSE(it.Fields().IsEmpty());
    EXPECT_EQ(it.Fields()->FieldCount(), 3u);
    int count = 0;
    for (; it.IsValid(); it.Next())
        ++count;
    EXPECT_EQ(count, 5);

    // A copy shares the key field list and the key; the original keeps its own count.
    std::uint16_t first = 1;
    TypedKeyIterator found = file.Find(TypedKeyValue(&first, kFieldUInt16), true);
    LONG fieldsBefore = found.Fields().useCount();
    LONG keyBefore = found.Key().useCount();
    {
        TypedKeyIterator copy(found);
        EXPECT_EQ(found.Fields().useCount(), fieldsBefore + 1);
        EXPECT_EQ(found.Key().useCount(), keyBefore + 1);
        copy.Next();
        EXPECT_EQ(copy.Index(), 1u);
        EXPECT_EQ(found.Index(), 0u);
    }
    EXPECT_EQ(found.Fields().useCount(), fieldsBefore);
    KeyIterator assigned;
    assigned = found;
    EXPECT_EQ(assigned.Index(), 0u);
    assigned.Reset();
    EXPECT_FALSE(assigned.IsValid());
    EXPECT_TRUE(assigned.Key().IsEmpty());
    EXPECT_EQ(assigned.PageNumber(), DataPageRef::kNoPage);
    EXPECT_TRUE(found.IsValid());

    RecordIterator at = file.IteratorAt(7);
    ASSERT_TRUE(at.IsValid());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at.Record()) + 2), "K\xD6LN");
}

} // namespace
