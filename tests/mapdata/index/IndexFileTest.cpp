#include "mapdata/index/IndexFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "framework/storage/Sfs.h"
#include "mapdata/cache/detail/CacheLockGuard.h"
#include "mapdata/index/FieldTypes.h"
#include "platform/files/Files.h"
#include "tests/support/framework/SfsLayerLeftovers.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t* const kPath = L"\\Maps\\Names.fsr";

// Three data pages of three records (wider than their two fields), sorted by name:
//   page 1: ALPHA 0, BERG 1, BERG 2     page 2: BERG 3, BERGEN 4, DELTA 5
//   page 3: ECHO 6, ECHO 7
IndexFileWriter NamesWriter(bool scrambled) {
    IndexFileWriter w({kFieldString16, kFieldUInt32}, 1);
    w.SetPageSize(600);
    w.SetRecordSize(200);
    w.SetScrambled(scrambled);
    const char* names[] = {"ALPHA", "BERG", "BERG", "BERG", "BERGEN", "DELTA", "ECHO", "ECHO"};
    for (unsigned i = 0; i < 8; ++i)
        w.AddRecord({names[i], i});
    return w;
}

// Interval starts 0, 10, ..., 80: three pages of three records.
IndexFileWriter IntervalWriter(bool scrambled) {
    IndexFileWriter w({kFieldUInt32, kFieldUInt32}, 1);
    w.SetPageSize(600);
    w.SetRecordSize(200);
    w.SetScrambled(scrambled);
    for (unsigned i = 0; i < 9; ++i)
        w.AddRecord({i * 10, i});
    return w;
}

std::uint32_t ValueOf(const RecordIterator& it) {
    std::uint32_t value;
    std::memcpy(&value, it.Record() + 16, 4);
    return value;
}

// The record numbers a key iterator walks.
std::vector<std::uint32_t> Walk(KeyIterator it) {
    std::vector<std::uint32_t> numbers;
    for (; it.IsValid(); it.Next())
        numbers.push_back(it.Index());
    return numbers;
}

std::vector<std::uint8_t> NameKey(const std::string& name) {
    std::vector<std::uint8_t> key(16, 0);
    std::memcpy(key.data(), name.data(), std::min<std::size_t>(name.size(), 16));
    return key;
}

// Where a test's index file lies: in a plain folder or in a mounted container, plain
// or scrambled.
struct Placement {
    bool scrambled;
    bool inContainer;
};

class IndexFileSearch : public ::testing::TestWithParam<Placement> {
protected:
    bool Scrambled() const { return GetParam().scrambled; }
    // Puts the file at kPath and opens it the way its placement asks.
    bool Place(IndexFile& file, const IndexFileWriter& writer) {
        if (!GetParam().inContainer) {
            writer.WriteTo(root, kPath);
            return file.Open(kPath);
        }
        SfsContainerWriter container;
        writer.AddTo(container, L"Names.fsr");
        root.WriteHostFile(L"\\Maps\\Map.sfs", container.Build().bytes);
        EXPECT_TRUE(SfsInit());
        EXPECT_TRUE(
            SfsMountContainer(L"\\Maps\\Map.sfs", L"\\Maps", GENERIC_READ, FILE_SHARE_READ, 0));
        return file.OpenInContainer(kPath);
    }
    // A test that ends with the container mounted leaves it to this: the next test
    // mounts its own container at the same place.
    void TearDown() override { ClearSfsLeftovers(); }
    TempDeviceRoot root;
};

TEST_P(IndexFileSearch, FindAnswersExactEqualShortAndMissingKeys) {
    IndexFile file;
    ASSERT_TRUE(Place(file, NamesWriter(Scrambled())));
    EXPECT_EQ(file.GetPageCount(), 3u);
    EXPECT_EQ(file.IsScrambled(), Scrambled());

    struct Case {
        std::string key;
        std::uint32_t length; // 0: the whole 16-byte field
        bool collated;
        std::vector<std::uint32_t> walk;
    };
    const Case cases[] = {
        {"ALPHA", 0, true, {0}},
        // Equal keys across a page boundary: the first, in the earlier page, then all.
        {"BERG", 0, true, {1, 2, 3, 4}},
        {"BERGEN", 0, true, {4}},
        {"DELTA", 0, true, {5}},
        {"ECHO", 0, true, {6, 7}},
        {"berg", 0, true, {1, 2, 3, 4}}, // collating is case-blind
        {"B", 0, true, {1, 2, 3, 4}},    // a short key matches what begins with it
        {"BE", 2, true, {1, 2, 3, 4}},   // a key cut inside the field
        {"AAA", 0, true, {}},            // below the first page key
        {"ZULU", 0, true, {}},           // above the last page key
        {"CAT", 0, true, {}},
        {"BERG", 0, false, {1, 2, 3, 4}},
        {"alpha", 0, false, {0}}, // the folding list finds keys before a later page too
        {"\xC4LPHA", 0, false, {0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> key = NameKey(c.key);
        std::uint32_t length = c.length != 0 ? c.length : 16;
        EXPECT_EQ(Walk(file.Find(key.data(), length, c.collated)), c.walk)
            << c.key << (c.collated ? " collated" : " folding");
    }
}

TEST_P(IndexFileSearch, FindIntervalNeverAnswersTheLastRecord) {
    IndexFile file;
    ASSERT_TRUE(Place(file, IntervalWriter(Scrambled())));
    struct Case {
        std::uint32_t key;
        int record; // -1: none
    };
    const Case cases[] = {{0, 0},  {5, 0},  {15, 1}, {20, 2},  {29, 2},   {30, 3},
                          {59, 5}, {60, 6}, {79, 7}, {80, -1}, {1000, -1}};
    for (const Case& c : cases) {
        RecordIterator it =
            file.FindInterval(reinterpret_cast<const std::uint8_t*>(&c.key), 4, true);
        if (c.record < 0) {
            EXPECT_FALSE(it.IsValid()) << c.key;
        } else {
            ASSERT_TRUE(it.IsValid()) << c.key;
            EXPECT_EQ(it.Index(), std::uint32_t(c.record)) << c.key;
        }
    }
}

TEST_P(IndexFileSearch, FindInRangeScansFirstAndLastRecordsOfTheRange) {
    IndexFile file;
    ASSERT_TRUE(Place(file, NamesWriter(Scrambled())));
    struct Case {
        std::string key;
        bool collated;
        std::uint32_t first;
        std::uint32_t last;
        int record;
    };
    const Case cases[] = {
        {"BERG", true, 0, 7, 1},    {"BERG", true, 2, 7, 2},
        {"BERG", true, 3, 3, 3},   // last a multiple of the records per page
        {"ECHO", true, 6, 6, 6},   // first a multiple of the records per page
        {"ECHO", true, 0, 100, 6}, // last beyond the file
        {"BERG", true, 5, 7, -1},   {"BERG", true, 4, 2, -1}, // first after last
        {"ALPHA", false, 1, 7, -1},                           // the folding list stops at BERG
        {"DELTA", false, 0, 7, 5},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> key = NameKey(c.key);
        KeyIterator it = file.FindInRange(key.data(), 16, c.collated, c.first, c.last);
        if (c.record < 0) {
            EXPECT_FALSE(it.IsValid()) << c.key << " " << c.first << ".." << c.last;
        } else {
            ASSERT_TRUE(it.IsValid()) << c.key << " " << c.first << ".." << c.last;
            EXPECT_EQ(it.Index(), std::uint32_t(c.record));
        }
    }

    std::vector<std::uint8_t> inner = NameKey("CHO");
    EXPECT_EQ(Walk(file.FindNameInRange(inner.data(), 16, 0, 7)),
              (std::vector<std::uint32_t>{6, 7}));
    inner = NameKey("ERG");
    EXPECT_EQ(file.FindNameInRange(inner.data(), 16, 2, 7).Index(), 2u);
    EXPECT_FALSE(file.FindNameInRange(inner.data(), 16, 5, 4).IsValid());
    inner = NameKey("XYZ");
    EXPECT_FALSE(file.FindNameInRange(inner.data(), 16, 0, 7).IsValid());
}

TEST_P(IndexFileSearch, IteratorsWalkRecordsAcrossPagesAndOutliveTheFile) {
    IndexFile file;
    ASSERT_TRUE(Place(file, NamesWriter(Scrambled())));
    RecordIterator it = file.IteratorAt(0);
    std::vector<std::uint32_t> values;
    for (; it.IsValid(); it.Next())
        values.push_back(ValueOf(it));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(file.IteratorAt(8).IsValid());

    RecordIterator last = file.IteratorAt(7);
    ASSERT_TRUE(last.IsValid());
    last.Next();
    EXPECT_FALSE(last.IsValid());

    std::vector<std::uint8_t> key = NameKey("BERG");
    KeyIterator found = file.Find(key.data(), 16, true);
    file.Close();
    EXPECT_EQ(Walk(found), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(file.IteratorAt(0).IsValid());
    EXPECT_FALSE(file.Find(key.data(), 16, true).IsValid());
}

TEST_P(IndexFileSearch, ClosingHandsTheDataFileBackToTheCache) {
    IndexFile file;
    ASSERT_TRUE(Place(file, NamesWriter(Scrambled())));
    std::vector<std::uint8_t> key = NameKey("DELTA");
    ASSERT_TRUE(file.Find(key.data(), 16, true).IsValid());
    const BlockCachePtr cache = file.Cache();
    const std::wstring name = file.DataFile()->GetName();
    auto registered = [&] {
        CacheLockGuard hold(cache->RegistryLock());
        return !cache->FindDataFile(name).IsEmpty();
    };
    EXPECT_TRUE(registered());

    file.Close();
    // Nothing keeps the file open: the container it lies in can be unmounted.
    EXPECT_FALSE(registered());
    if (GetParam().inContainer) {
        EXPECT_TRUE(SfsUnmount(L"\\Maps"));
    }
}

TEST_P(IndexFileSearch, ClosingOneTableLeavesTheOthersOnTheSameFileReading) {
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    IndexFile first(cache);
    ASSERT_TRUE(Place(first, NamesWriter(Scrambled())));
    IndexFile second(cache);
    IndexFile third(cache);
    ASSERT_TRUE(GetParam().inContainer ? second.OpenInContainer(kPath) : second.Open(kPath));
    ASSERT_TRUE(GetParam().inContainer ? third.OpenInContainer(kPath) : third.Open(kPath));
    ASSERT_EQ(first.DataFile(), second.DataFile()); // the cache shares the one data file
    std::vector<std::uint8_t> key = NameKey("DELTA");

    first.Close();
    for (IndexFile* open : {&second, &third}) {
        EXPECT_TRUE(open->IsOpen());
        KeyIterator it = open->Find(key.data(), 16, true);
        ASSERT_TRUE(it.IsValid());
        EXPECT_EQ(it.Index(), 5u);
    }
    first.Close(); // a second close of the same table drops nothing more
    third.Close();
    EXPECT_EQ(Walk(second.Find(key.data(), 16, true)), (std::vector<std::uint32_t>{5}));

    const std::wstring name = second.DataFile()->GetName();
    second.Close();
    {
        CacheLockGuard hold(cache->RegistryLock());
        EXPECT_TRUE(cache->FindDataFile(name).IsEmpty()); // the last opener let it go
    }
    if (GetParam().inContainer) {
        EXPECT_TRUE(SfsUnmount(L"\\Maps"));
    }
}

INSTANTIATE_TEST_SUITE_P(FolderAndContainer, IndexFileSearch,
                         ::testing::Values(Placement{false, false}, Placement{true, false},
                                           Placement{false, true}, Placement{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.scrambled ? "Scrambled" : "Plain") +
                                    (info.param.inContainer ? "InContainer" : "InFolder");
                         });

TEST(IndexFile, HasKeyTypesComparesEveryFieldInOrder) {
    TempDeviceRoot root;
    NamesWriter(false).WriteTo(root, kPath);
    IndexFile file;
    const std::uint16_t right[] = {kFieldString16, kFieldUInt32};
    const std::uint16_t swapped[] = {kFieldUInt32, kFieldString16};
    EXPECT_FALSE(file.HasKeyTypes(right, 2)); // closed
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_TRUE(file.HasKeyTypes(right, 2));
    EXPECT_FALSE(file.HasKeyTypes(swapped, 2));
    EXPECT_FALSE(file.HasKeyTypes(right, 1));

    // An open that fails after the header was read leaves the file closed.
    std::vector<std::uint8_t> bytes = NamesWriter(false).Bytes();
    bytes.resize(2400); // the page key table is cut off
    root.WriteHostFile(L"\\Maps\\Cut.fsr", bytes);
    EXPECT_FALSE(file.Open(L"\\Maps\\Cut.fsr"));
    EXPECT_FALSE(file.HasKeyTypes(right, 2));
}

TEST(IndexFile, EmptyFileOpensWithoutPageKeyTable) {
    TempDeviceRoot root;
    IndexFileWriter w({kFieldString16, kFieldUInt32}, 1);
    w.SetPageSize(600);
    w.WriteTo(root, kPath);
    IndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_EQ(file.GetPageCount(), 0u);
    std::vector<std::uint8_t> key = NameKey("A");
    EXPECT_FALSE(file.Find(key.data(), 16, true).IsValid());
    EXPECT_FALSE(file.FindInterval(key.data(), 16, true).IsValid());
    EXPECT_FALSE(file.FindInRange(key.data(), 16, true, 0, 10).IsValid());
    EXPECT_FALSE(file.IteratorAt(0).IsValid());
}

TEST(IndexFile, OldestVersionIsReadUnscrambledWhateverTheFlag) {
    TempDeviceRoot root;
    IndexFileWriter w = NamesWriter(false);
    w.SetVersion(9021996);
    std::vector<std::uint8_t> bytes = w.Bytes();
    bytes[548] = 1; // the flag is not read before version 9021997
    root.WriteHostFile(kPath, bytes);
    IndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_FALSE(file.IsScrambled());
    std::vector<std::uint8_t> key = NameKey("DELTA");
    EXPECT_EQ(file.Find(key.data(), 16, true).Index(), 5u);
}

TEST(IndexFile, OpeningRaisesTheCacheBudgetToOnePage) {
    TempDeviceRoot root;
    IndexFileWriter w = NamesWriter(false);
    w.SetPageSize(4096);
    w.SetRecordSize(1000);
    w.WriteTo(root, kPath);
    BlockCachePtr cache;
    CreateBlockCache(cache, 1);
    IndexFile file(cache);
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_EQ(cache->Pool().getBudget(), 4u * 1024);
}

// Bad headers: each is refused with its error, reported as module 2.
TEST(IndexFile, HeaderChecksRefuseInconsistentHeaders) {
    struct Case {
        const char* name;
        std::uint32_t offset; // where to patch a 16- or 32-bit value
        std::uint32_t size;   // 2 or 4; 0: cut the file to `value` bytes
        std::uint32_t value;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"short header", 0, 0, 549, 2},
        {"wrong magic", 2, 4, 0x12BB328, 2},
        {"old version", 6, 4, 9021995, 1},
        {"record size 0", 12, 2, 0, 2},
        {"record larger than the page", 12, 2, 601, 2},
        {"fields past the record", 12, 2, 19, 2},
        {"page key shorter than the key", 14, 2, 15, 2},
        {"more key fields than fields", 28, 2, 3, 2},
        {"field count past the header", 26, 2, 260, 2},
        {"unknown field type", 32, 2, 16, 2},
        {"page key table past the end", 0, 0, 2400, 4},
        {"more records than the file holds", 16, 4, 100, 4},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        std::vector<std::uint8_t> bytes = NamesWriter(false).Bytes();
        if (c.size == 0)
            bytes.resize(c.value);
        else
            for (std::uint32_t i = 0; i < c.size; ++i)
                bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        root.WriteHostFile(kPath, bytes);
        ReportModuleError(0, 0, 0, L"", L"", 0); // so that each case must report its own
        IndexFile file;
        EXPECT_FALSE(file.Open(kPath)) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;
        IErrorInfo* error = GetThreadErrorInfo();
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->GetModuleId(), ModuleIds::IndexFiles) << c.name;
        EXPECT_EQ(error->GetErrorCode(), c.error) << c.name;
        EXPECT_EQ(error->GetSeverity(), 2u) << c.name;
    }
}

TEST(IndexFile, OpenWithoutPathOrFileFails) {
    TempDeviceRoot root;
    IndexFile file;
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 5u);
    EXPECT_FALSE(file.Open(L""));
    EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 5u);
    EXPECT_FALSE(file.Open(L"\\Maps\\Missing.fsr"));
    EXPECT_FALSE(file.IsOpen());
}

TEST(IndexFile, ReopeningReplacesTheOpenFile) {
    TempDeviceRoot root;
    NamesWriter(false).WriteTo(root, kPath);
    IntervalWriter(false).WriteTo(root, L"\\Maps\\Starts.fsr");
    IndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    ASSERT_TRUE(file.Open(L"\\Maps\\Starts.fsr"));
    const std::uint16_t types[] = {kFieldUInt32, kFieldUInt32};
    EXPECT_TRUE(file.HasKeyTypes(types, 2));
    EXPECT_EQ(file.RecordCount(), 9u);
}

} // namespace

namespace {

// Sorted keys of an integer type, negative ones first for signed types, over several
// pages: Find answers the first record of each present key and the end for absent ones,
// FindInterval the interval that holds a key between two starts.
TEST(IndexFile, IntegerKeysOfEveryWidthAndSignAreFoundByValue) {
    struct Case {
        std::uint16_t type;
        std::vector<long long> keys; // sorted by value; duplicates allowed
        std::vector<long long> absent;
    };
    const Case cases[] = {
        {kFieldInt8, {-128, -100, -3, -3, 0, 5, 90, 127}, {-101, 1, 126}},
        {kFieldUInt8, {0, 1, 7, 7, 128, 200, 255}, {2, 129, 254}},
        {kFieldInt16, {-32768, -300, -1, 0, 0, 300, 32767}, {-299, 1, 32766}},
        {kFieldUInt16, {0, 255, 256, 40000, 40000, 65535}, {1, 257, 65534}},
        {kFieldInt32, {-2000000000, -70000, -1, 0, 70000, 70000, 2000000000}, {-69999, 1, 69999}},
        {kFieldUInt32, {0, 1, 65536, 3000000000ll, 3000000000ll, 4294967295ll}, {2, 65537}},
        {kFieldInt64, {-5000000000ll, -1, 0, 0, 5000000000ll, 9000000000000ll}, {-4999999999ll, 1}},
        {kFieldUInt64, {0, 1, 5000000000ll, 5000000000ll, 9000000000000ll}, {2, 5000000001ll}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TempDeviceRoot root;
        IndexFileWriter w({c.type, kFieldUInt32}, 1);
        w.SetPageSize(64);
        w.SetRecordSize(24); // two records to a page: the keys span several pages
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            w.AddRecord({c.keys[i], static_cast<unsigned>(i)});
        w.WriteTo(root, kPath);
        IndexFile file;
        ASSERT_TRUE(file.Open(kPath));
        const std::uint32_t width = FieldTypeWidth(c.type);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            std::vector<std::uint8_t> key = w.Key({c.keys[i]});
            ASSERT_EQ(key.size(), width);
            KeyIterator it = file.Find(key.data(), width, i % 2 == 0);
            ASSERT_TRUE(it.IsValid()) << c.keys[i];
            std::size_t first = i;
            while (first > 0 && c.keys[first - 1] == c.keys[i])
                --first;
            EXPECT_EQ(it.Index(), first) << c.keys[i];
        }
        for (long long absent : c.absent) {
            std::vector<std::uint8_t> key = w.Key({absent});
            EXPECT_FALSE(file.Find(key.data(), width, true).IsValid()) << absent;
            // The interval of an absent key starts at the last key below it.
            RecordIterator at = file.FindInterval(key.data(), width, false);
            std::size_t below = 0;
            while (below + 1 < c.keys.size() && c.keys[below + 1] < absent)
                ++below;
            ASSERT_TRUE(at.IsValid()) << absent;
            EXPECT_EQ(at.Index(), below) << absent;
        }
    }
}

// A key that covers both key fields compares both; a key of the first field alone
// compares only it.
TEST(IndexFile, KeysOfTwoIntegerFieldsCompareTheFieldsTheyCover) {
    TempDeviceRoot root;
    IndexFileWriter w({kFieldUInt32, kFieldInt16}, 2);
    w.SetPageSize(40);
    w.SetRecordSize(12);
    const std::vector<std::pair<unsigned, int>> records = {{1, -5}, {1, 3}, {2, -7}, {2, 0},
                                                           {2, 9},  {4, 1}, {4, 2}};
    for (const auto& [a, b] : records)
        w.AddRecord({a, b});
    w.WriteTo(root, kPath);
    IndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    struct Probe {
        std::vector<IndexValue> key;
        std::uint32_t length;
        int found; // record number, -1 for none
    };
    const Probe probes[] = {
        {{2u}, 4, 2},    {{4u}, 4, 5},     {{3u}, 4, -1},    {{2u, 0}, 6, 3},
        {{2u, 9}, 6, 4}, {{2u, 1}, 6, -1}, {{1u, -5}, 6, 0}, {{4u, 2}, 6, 6},
    };
    for (const Probe& p : probes) {
        std::vector<std::uint8_t> key = w.Key(p.key);
        ASSERT_EQ(key.size(), p.length);
        KeyIterator it = file.Find(key.data(), p.length, true);
        if (p.found < 0) {
            EXPECT_FALSE(it.IsValid()) << p.length;
        } else {
            ASSERT_TRUE(it.IsValid()) << p.found;
            EXPECT_EQ(it.Index(), static_cast<std::uint32_t>(p.found));
        }
    }
}

} // namespace
