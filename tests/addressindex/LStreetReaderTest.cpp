#include "addressindex/LStreetReader.h"

#include "framework/storage/LittleEndian.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/StreetFilesWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::wstring kPath = L"\\Maps\\Town\\LStreet.stre";

class LStreetReaderTest : public ::testing::Test {
protected:
    bool Open(const std::vector<std::uint8_t>& bytes, bool geo) {
        root_.WriteHostFile(kPath, bytes);
        const bool opened = reader_.Open(kPath);
        reader_.SetGeoStreetFlag(geo ? 1 : 0);
        return opened;
    }

    // Key 7: A with count 3, B with count 5, C with count 2 (geo streets); key 9: one item.
    static LStreetWriter Geo() {
        LStreetWriter w(true);
        w.AddNameItem(7, "A", {}, {11});               // 3 words
        w.AddNameItem(7, "B", {21, 22}, {21, 22, 23}); // 5 words
        w.AddNameItem(7, "C", {}, {});                 // 2 words
        w.AddNameItem(9, "NINE", {90}, {90});
        return w;
    }

    TempDeviceRoot root_;
    LStreetReader reader_;
};

TEST_F(LStreetReaderTest, FindsItemsByNameAndReadsTheirBlocks) {
    ASSERT_TRUE(Open(Geo().Bytes(), true));
    reader_.LoadKey(7);
    EXPECT_EQ(reader_.LoadedText(), L"|A@3|B@5|C@2");

    struct Case {
        const wchar_t* name;
        bool found;
        std::uint32_t size;
        std::uint32_t start;
    };
    const Case cases[] = {
        {L"A", true, 3, 0},  {L"B", true, 5, 3}, {L"C", true, 2, 8},
        {L"D", false, 0, 0}, {L"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(reader_.FindName(c.name, false), c.found);
        if (c.found) {
            EXPECT_EQ(reader_.BlockSize(), c.size);
            EXPECT_EQ(reader_.BlockStart(), c.start);
        }
    }

    ASSERT_TRUE(reader_.FindName(L"B", false));
    std::vector<std::uint32_t> first{1};
    std::vector<std::uint32_t> full{2};
    // Words 1 to 3 of the block: the first two in both lists, the third in the full one.
    EXPECT_TRUE(reader_.ReadNameIds(L"b", first, full)) << "names compare case blind";
    EXPECT_EQ(first, (std::vector<std::uint32_t>{21, 22}));
    EXPECT_EQ(full, (std::vector<std::uint32_t>{21, 22, 23}));
    EXPECT_FALSE(reader_.ReadNameIds(L"A", first, full)) << "not the last lookup";
    EXPECT_EQ(full, (std::vector<std::uint32_t>{21, 22, 23}));

    ASSERT_TRUE(reader_.FindName(L"C", false));
    EXPECT_TRUE(reader_.ReadNameIds(L"C", first, full));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(full.empty());
}

TEST_F(LStreetReaderTest, LoadKeyCachesAndMissesCleanly) {
    ASSERT_TRUE(Open(Geo().Bytes(), true));
    reader_.LoadKey(100); // beyond every key
    EXPECT_TRUE(reader_.LoadedText().empty());
    EXPECT_EQ(reader_.LoadedKey(), 100u);
    reader_.LoadKey(8); // between keys
    EXPECT_TRUE(reader_.LoadedText().empty());
    EXPECT_FALSE(reader_.FindName(L"A", false)) << "no text loaded";
    reader_.LoadKey(9);
    EXPECT_EQ(reader_.LoadedText(), L"|NINE@3");

    // The same key again reads nothing: a file removed meanwhile does not matter.
    reader_.LoadKey(9);
    EXPECT_EQ(reader_.LoadedText(), L"|NINE@3");
    reader_.ResetKey();
    EXPECT_EQ(reader_.LoadedKey(), LStreetReader::kNoKey);
    EXPECT_TRUE(reader_.LoadedText().empty());
}

TEST_F(LStreetReaderTest, GeoFlagDecidesBetweenNameAndIdLookups) {
    ASSERT_TRUE(Open(Geo().Bytes(), false));
    reader_.LoadKey(7);
    EXPECT_FALSE(reader_.FindName(L"A", false)) << "names need geo streets";
    EXPECT_TRUE(reader_.FindName(L"A", true));

    LStreetWriter ids(false);
    ids.AddIdItem(4, 5001, {1, 2, 3});
    ids.AddIdItem(4, 5002, {4});
    ASSERT_TRUE(Open(ids.Bytes(), false));
    reader_.LoadKey(4);
    ASSERT_TRUE(reader_.FindId(5002));
    EXPECT_EQ(reader_.BlockStart(), 4u);
    std::vector<std::uint32_t> list{9, 9};
    EXPECT_TRUE(reader_.ReadIdList(5002, list));
    EXPECT_EQ(list, (std::vector<std::uint32_t>{4}));
    EXPECT_FALSE(reader_.ReadIdList(5001, list)) << "not the last lookup";
    ASSERT_TRUE(reader_.FindId(5001));
    EXPECT_TRUE(reader_.ReadIdList(5001, list));
    EXPECT_EQ(list, (std::vector<std::uint32_t>{1, 2, 3}));

    reader_.SetGeoStreetFlag(1);
    EXPECT_FALSE(reader_.FindId(5001));
    EXPECT_FALSE(reader_.ReadIdList(5001, list));
}

TEST_F(LStreetReaderTest, MalformedFilesAreRefusedOrReadNothing) {
    // The open itself.
    EXPECT_FALSE(Open({}, true)) << "an empty file";
    EXPECT_FALSE(Open({1, 2}, true)) << "no whole key table offset";
    std::vector<std::uint8_t> bytes = Geo().Bytes();
    WriteLe32(bytes.data(), static_cast<std::uint32_t>(bytes.size() + 1));
    EXPECT_FALSE(Open(bytes, true)) << "a key table past the end";

    // A key record whose id array offset lies before its text, or past the end.
    struct RecordCase {
        const char* what;
        std::uint32_t idArray;
    };
    const std::vector<std::uint8_t> good = Geo().Bytes();
    const std::uint32_t table = ReadLe32(good.data());
    const std::uint32_t record = ReadLe32(&good[table + 4]); // key 7
    for (const RecordCase& c : {RecordCase{"id array before the text", record + 2},
                                RecordCase{"id array past the end", 0xFFFFFFF0u},
                                RecordCase{"id array at the record", record}}) {
        SCOPED_TRACE(c.what);
        bytes = good;
        WriteLe32(&bytes[record], c.idArray);
        ASSERT_TRUE(Open(bytes, true));
        reader_.LoadKey(7);
        EXPECT_TRUE(reader_.LoadedText().empty());
    }
    // A key table entry naming a record past the end.
    bytes = good;
    WriteLe32(&bytes[table + 4], 0x7FFFFFFF);
    ASSERT_TRUE(Open(bytes, true));
    reader_.LoadKey(7);
    EXPECT_TRUE(reader_.LoadedText().empty());

    // Blocks too short for their layout or reaching past the end read nothing.
    struct BlockCase {
        const char* what;
        std::string item;
        std::uint32_t count;
        std::vector<std::uint32_t> words;
        bool geo;
    };
    const std::vector<BlockCase> blocks = {
        {"geo block of size 0", "S", 0, {}, true},
        {"geo block of size 1", "S", 1, {0}, true},
        {"geo block past the end", "S", 60000, {2, 1, 2}, true},
        {"first group larger than the block", "S", 4, {1000, 1, 2, 0}, true},
        {"id block of size 0", "77", 0, {}, false},
        {"id block past the end", "77", 4000000000u, {1}, false},
    };
    for (const BlockCase& c : blocks) {
        SCOPED_TRACE(c.what);
        LStreetWriter w(c.geo);
        w.AddRawItem(3, c.item, c.count, c.words);
        ASSERT_TRUE(Open(w.Bytes(), c.geo));
        reader_.LoadKey(3);
        std::vector<std::uint32_t> first;
        std::vector<std::uint32_t> full;
        if (c.geo) {
            ASSERT_TRUE(reader_.FindName(std::wstring(c.item.begin(), c.item.end()), false));
            const bool read =
                reader_.ReadNameIds(std::wstring(c.item.begin(), c.item.end()), first, full);
            if (c.count == 4) {
                // The first group is cut to the ids the block holds.
                ASSERT_TRUE(read);
                EXPECT_EQ(first, (std::vector<std::uint32_t>{1, 2}));
                EXPECT_EQ(full, (std::vector<std::uint32_t>{1, 2}));
            } else {
                EXPECT_FALSE(read);
                EXPECT_TRUE(first.empty());
                EXPECT_TRUE(full.empty());
            }
        } else {
            ASSERT_TRUE(reader_.FindId(77));
            EXPECT_FALSE(reader_.ReadIdList(77, full));
            EXPECT_TRUE(full.empty());
        }
    }
}

TEST_F(LStreetReaderTest, StartIndexesBeyondSixteenBitsStayExact) {
    // 70000 ids before the item: a 16-bit start index would wrap to 4464.
    LStreetWriter w(true);
    std::vector<std::uint32_t> many(70000 - 2, 5);
    w.AddNameItem(1, "BIG", {}, many);
    w.AddNameItem(1, "LATE", {31}, {31, 32});
    ASSERT_TRUE(Open(w.Bytes(), true));
    reader_.LoadKey(1);
    ASSERT_TRUE(reader_.FindName(L"LATE", false));
    EXPECT_EQ(reader_.BlockStart(), 70000u);
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> full;
    ASSERT_TRUE(reader_.ReadNameIds(L"LATE", first, full));
    EXPECT_EQ(first, (std::vector<std::uint32_t>{31}));
    EXPECT_EQ(full, (std::vector<std::uint32_t>{31, 32}));
}

} // namespace
