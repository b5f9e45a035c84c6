#include "addressindex/ExStreetIndex.h"

#include "framework/storage/LittleEndian.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/addressindex/StreetFilesWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::wstring kPath = L"\\Maps\\Town\\ExStreet.stre";

class ExStreetIndexTest : public ::testing::Test {
protected:
    void Write(const std::vector<std::uint8_t>& bytes) { root_.WriteHostFile(kPath, bytes); }

    static ExStreetWriter ThreeCities() {
        ExStreetWriter w;
        w.AddRecord(100, {{0x0002, 1004, 17, "MAIN STREET"}, {0x0039, 1005, 9, "MILL LANE"}});
        w.AddRecord(200, {{0, 1003, 40, "STATION ROAD"}});
        w.AddRecord(100, {{0, 1002, 99, "SECOND RECORD"}}); // a repeated key: ignored
        return w;
    }

    TempDeviceRoot root_;
};

TEST_F(ExStreetIndexTest, IndexesTheFirstRecordOfEachKeyAndLoadsItsEntries) {
    Write(ThreeCities().Bytes());
    ExStreetIndex index;
    ASSERT_TRUE(index.BuildExStreetIndex(kPath));
    EXPECT_EQ(index.KeyCount(), 2u);
    EXPECT_TRUE(index.HasExStreetKey(100));
    EXPECT_TRUE(index.HasExStreetKey(200));
    EXPECT_FALSE(index.HasExStreetKey(300));

    StreetSet set;
    set.rectangle = GeoRect{1, 2, 3, 4};
    ASSERT_TRUE(index.LoadExStreetRecord(100, set));
    ASSERT_EQ(set.streets.size(), 2u);
    EXPECT_EQ(set.streets[0].name, L"MAIN STREET");
    EXPECT_EQ(set.streets[0].objectId, 17u);
    EXPECT_EQ(set.streets[0].typeCode, 1004);
    EXPECT_EQ(set.streets[0].distance, NameEntry::kNoDistance);
    // Flags 0x0039: name index 3, bit 0 (doubled tilde) and bit 3 (slash).
    const NameEntry& mill = set.streets[1];
    EXPECT_EQ(mill.partIndex, 3);
    EXPECT_EQ(mill.doubledTilde, 1);
    EXPECT_EQ(mill.slash, 1);
    EXPECT_EQ(mill.backslash, 0);
    EXPECT_EQ(mill.tilde, 0);
    // Flags 0x0002: bit 1 is the fifth flag byte.
    EXPECT_EQ(set.streets[0].tilde, 1);
    EXPECT_EQ(set.smallestId, 9u);
    EXPECT_EQ(set.largestId, 17u);
    EXPECT_EQ(set.rectangle, (GeoRect{1, 2, 3, 4})) << "the caller sets the rectangle";

    // An unknown key empties the list.
    EXPECT_FALSE(index.LoadExStreetRecord(300, set));
    EXPECT_TRUE(set.streets.empty());
}

TEST_F(ExStreetIndexTest, EmptyRecordAndMissingFile) {
    ExStreetWriter w;
    w.AddRecord(5, {});
    Write(w.Bytes());
    ExStreetIndex index;
    EXPECT_FALSE(index.BuildExStreetIndex(L"\\Maps\\Town\\Missing.stre"));
    ASSERT_TRUE(index.BuildExStreetIndex(kPath));
    ASSERT_EQ(index.KeyCount(), 1u) << "the next offset equals the file size";
    StreetSet set;
    set.streets.resize(3);
    ASSERT_TRUE(index.LoadExStreetRecord(5, set));
    EXPECT_TRUE(set.streets.empty());
    EXPECT_EQ(set.smallestId, 0xFFFFFFFFu);
    EXPECT_EQ(set.largestId, 0u);

    // With the file gone a load fails and leaves the set as it was.
    set.streets.resize(2);
    ExStreetIndex other;
    EXPECT_FALSE(other.LoadExStreetRecord(5, set));
    EXPECT_EQ(set.streets.size(), 2u);
}

// Malformed chains end the walk and oversized counts stop at the file's end: the index
// keeps what came before, and nothing reads past the end or loops.
TEST_F(ExStreetIndexTest, MalformedFilesAreRefusedOrEndCleanly) {
    struct Case {
        const char* what;
        std::uint32_t patchAt; // offset of a word to overwrite
        std::uint32_t value;
        std::size_t cut; // bytes cut off the end
        std::size_t keys;
        std::uint32_t loadKey;
        std::size_t entries;
    };
    const ExStreetWriter w = ThreeCities();
    const std::uint32_t second = w.RecordOffset(1);
    const std::vector<Case> cases = {
        {"next offset 0 loops back", 8, 0, 0, 1, 100, 2},
        {"next offset points at itself", second + 8, second, 0, 2, 200, 1},
        {"backward next offset", second + 8, 4, 0, 2, 200, 1},
        {"huge entry count", 4, 0xFFFFFFF0u, 0, 2, 100, 2},
        {"count larger than the record", second + 4, 1000, 0, 2, 200, 2},
        {"file ends inside the last entry", 0, 0, 5, 2, 100, 2},
        {"next offset beyond the file", 8, 0x7FFFFFFF, 0, 1, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = w.Bytes();
        if (c.patchAt != 0 || c.value != 0) {
            WriteLe32(&bytes[c.patchAt], c.value);
        }
        bytes.resize(bytes.size() - c.cut);
        Write(bytes);
        ExStreetIndex index;
        ASSERT_TRUE(index.BuildExStreetIndex(kPath));
        EXPECT_EQ(index.KeyCount(), c.keys);
        StreetSet set;
        EXPECT_TRUE(index.LoadExStreetRecord(c.loadKey, set));
        // A count beyond the record reads on into the next record's bytes as entries,
        // but never past the end of the file.
        EXPECT_LE(set.streets.size(), c.entries + 2);
        EXPECT_GE(set.streets.capacity(), set.streets.size());
        EXPECT_LT(set.streets.capacity(), 1000u);
    }
}

TEST_F(ExStreetIndexTest, KeysOfAnEarlierBuildStay) {
    ExStreetWriter first;
    first.AddRecord(1, {{0, 1, 1, "A"}});
    Write(first.Bytes());
    ExStreetIndex index;
    ASSERT_TRUE(index.BuildExStreetIndex(kPath));
    ExStreetWriter second;
    second.AddRecord(2, {{0, 2, 2, "B"}});
    Write(second.Bytes());
    ASSERT_TRUE(index.BuildExStreetIndex(kPath));
    EXPECT_TRUE(index.HasExStreetKey(1));
    EXPECT_TRUE(index.HasExStreetKey(2));
    index.Clear();
    EXPECT_EQ(index.KeyCount(), 0u);
}

} // namespace
