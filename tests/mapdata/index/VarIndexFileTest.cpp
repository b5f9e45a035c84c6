#include "mapdata/index/VarIndexFile.h"

#include "framework/core/ErrorInfo.h"
#include "framework/core/ModuleIds.h"
#include "framework/storage/LittleEndian.h"
#include "framework/storage/Sfs.h"
#include "mapdata/cache/detail/CacheLockGuard.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/VarIndexFormat.h"
#include "platform/files/Files.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"
#include "tools/writers/mapdata/VarIndexFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const kPath = L"\\Map\\SignpostInfo.fsx";

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    WriteLe32(bytes.data() + offset, value);
}

// The texts of the records that the iterator walks (after the 4-byte key).
std::vector<std::string> Walk(VarKeyIterator it) {
    std::vector<std::string> texts;
    for (; it.IsValid(); it.Next()) {
        texts.emplace_back(reinterpret_cast<const char*>(it.Record()) + 4, it.RecordLength() - 4);
    }
    return texts;
}

std::vector<std::string> FindAll(const VarIndexFile& file, const VarIndexFileWriter& w,
                                 std::uint32_t id) {
    std::vector<std::uint8_t> key = w.Key({id});
    return Walk(file.Find(key.data(), static_cast<std::uint32_t>(key.size()), false));
}

// Ids with texts over 64-byte pages:
//   page 1: 3 "a", 5 "b", 7 "c1"     page 2: 7 "c2", 8 "d"     page 3: empty (page key 8)
//   page 4: 9 "e", 9 "f", 9 "ggg..." filling the page to its last byte    page 5: 10 "h"
VarIndexFileWriter SignpostWriter() {
    VarIndexFileWriter w({kFieldUInt32});
    w.SetPageSize(64);
    w.AddRecord({3}, "a");
    w.AddRecord({5}, "b");
    w.AddRecord({7}, "c1");
    w.BreakPage();
    w.AddRecord({7}, "c2");
    w.AddRecord({8}, "d");
    w.AddEmptyPage();
    w.AddRecord({9}, "e");
    w.AddRecord({9}, "f");
    // 2 x 9 bytes so far; 38 more bytes fill the 64-byte page with no room for a 0.
    w.AddRecord({9}, std::string(30, 'g'));
    w.AddRecord({10}, "h");
    return w;
}

} // namespace

TEST(VarIndexFile, FindsTheFirstRecordOfAKeyAndWalksItsRecordsAcrossPages) {
    TempDeviceRoot root;
    VarIndexFileWriter w = SignpostWriter();
    ASSERT_EQ(w.PageCount(), 5u);
    w.WriteTo(root, kPath);
    VarIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_EQ(file.PageSize(), 64u);
    EXPECT_EQ(file.PageCount(), 5u);
    EXPECT_EQ(file.RecordCount(), 9u);

    EXPECT_EQ(FindAll(file, w, 3), (std::vector<std::string>{"a"}));
    EXPECT_EQ(FindAll(file, w, 7), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(FindAll(file, w, 8), (std::vector<std::string>{"d"}));
    // Page 3 has no record: the search and the walk go on to page 4, whose records end
    // exactly at the page end.
    EXPECT_EQ(FindAll(file, w, 9), (std::vector<std::string>{"e", "f", std::string(30, 'g')}));
    EXPECT_EQ(FindAll(file, w, 10), (std::vector<std::string>{"h"}));
    EXPECT_TRUE(FindAll(file, w, 1).empty());
    EXPECT_TRUE(FindAll(file, w, 6).empty());
    EXPECT_TRUE(FindAll(file, w, 11).empty());
}

TEST(VarIndexFile, OpensInAContainerAndHandsItsDataFileBackWhenClosed) {
    TempDeviceRoot root;
    VarIndexFileWriter w = SignpostWriter();
    SfsContainerWriter container;
    container.Add(L"SignpostInfo.fsx", w.Bytes());
    root.WriteHostFile(L"\\Map\\Map.sfs", container.Build().bytes);
    ASSERT_TRUE(SfsInit());
    ASSERT_TRUE(SfsMountContainer(L"\\Map\\Map.sfs", L"\\Map", GENERIC_READ, FILE_SHARE_READ, 0));
    ASSERT_FALSE(root.HostFileExists(kPath));

    VarIndexFile file;
    ASSERT_TRUE(file.OpenInContainer(kPath));
    EXPECT_EQ(FindAll(file, w, 7), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(FindAll(file, w, 9), (std::vector<std::string>{"e", "f", std::string(30, 'g')}));
    const BlockCachePtr cache = file.Cache();
    const std::wstring name = file.DataFile()->GetName();
    file.Close();
    {
        CacheLockGuard hold(cache->RegistryLock());
        EXPECT_TRUE(cache->FindDataFile(name).IsEmpty());
    }
    // Nothing of the container is open any more.
    EXPECT_TRUE(SfsUnmount(L"\\Map"));
}

TEST(VarIndexFile, ClosingOneTableLeavesTheOthersOnTheSameFileReading) {
    TempDeviceRoot root;
    VarIndexFileWriter w = SignpostWriter();
    w.WriteTo(root, kPath);
    BlockCachePtr cache;
    CreateBlockCache(cache, 64);
    VarIndexFile first(cache);
    VarIndexFile second(cache);
    ASSERT_TRUE(first.Open(kPath));
    ASSERT_TRUE(second.Open(kPath));
    ASSERT_EQ(first.DataFile(), second.DataFile()); // the cache shares the one data file
    first.Close();
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(FindAll(second, w, 7), (std::vector<std::string>{"c1", "c2"}));
    second.Close();
    CacheLockGuard hold(cache->RegistryLock());
    EXPECT_EQ(cache->RegisteredFileCount(), 0u); // the last opener let it go
}

TEST(VarIndexFile, RecordRunningPastItsPageEndsThatPage) {
    TempDeviceRoot root;
    VarIndexFileWriter w({kFieldUInt32});
    w.SetPageSize(64);
    w.AddRecord({1}, "x");
    w.AddRecord({2}, "y");
    w.BreakPage();
    w.AddRecord({4}, "z");
    std::vector<std::uint8_t> bytes = w.Bytes();
    // The second record of page 1 claims more bytes than the page has left.
    Put32(bytes, 64 + 9, 1000);
    root.WriteHostFile(kPath, bytes);

    VarIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_TRUE(FindAll(file, w, 2).empty());
    EXPECT_EQ(FindAll(file, w, 4), (std::vector<std::string>{"z"}));
    // Walking from record 1 ends at the broken record and continues on page 2, where
    // the key no longer matches.
    EXPECT_EQ(FindAll(file, w, 1), (std::vector<std::string>{"x"}));
}

TEST(VarIndexFile, FileCollationColumnDecidesTheOrderOfStringKeys) {
    // Written in accent case-blind order (column 5): apple before Banana, one to a page.
    VarIndexFileWriter w({kFieldString16});
    w.SetPageSize(64);
    w.AddRecord({"apple"});
    w.BreakPage();
    w.AddRecord({"Banana"});
    std::vector<std::uint8_t> banana = w.Key({"Banana"});
    std::vector<std::uint8_t> apple = w.Key({"apple"});
    struct Case {
        std::uint32_t column;
        bool findsBanana;
    };
    for (const Case& c : {Case{5, true}, Case{0, false}}) {
        SCOPED_TRACE(c.column);
        TempDeviceRoot root;
        w.SetCollationColumn(c.column);
        w.WriteTo(root, kPath);
        VarIndexFile file;
        ASSERT_TRUE(file.Open(kPath));
        EXPECT_EQ(file.CollationColumn(), c.column);
        EXPECT_TRUE(file.Find(apple.data(), 16, true).IsValid());
        // In byte order "Banana" sorts before the first page key "apple".
        EXPECT_EQ(file.Find(banana.data(), 16, true).IsValid(), c.findsBanana);
    }
}

TEST(VarIndexFile, EmptyFileOpensAndFindsNothing) {
    TempDeviceRoot root;
    VarIndexFileWriter w({kFieldUInt32, kFieldString32});
    w.WriteTo(root, kPath);
    VarIndexFile file;
    ASSERT_TRUE(file.Open(kPath));
    EXPECT_EQ(file.RecordCount(), 0u);
    std::vector<std::uint8_t> key = w.Key({1});
    EXPECT_FALSE(file.Find(key.data(), 4, false).IsValid());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Find(key.data(), 4, false).IsValid());
}

TEST(VarIndexFile, RefusesBadHeadersWithTheIndexFileErrors) {
    using namespace VarIndexFormat;
    struct Case {
        const char* name;
        std::uint32_t code;
        void (*change)(std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        {"short header", 2, [](std::vector<std::uint8_t>& b) { b.resize(100); }},
        {"wrong magic", 2, [](std::vector<std::uint8_t>& b) { b[kMagicOffset] ^= 1; }},
        {"old version", 1, [](std::vector<std::uint8_t>& b) { Put32(b, kVersionOffset, 4022001); }},
        {"65 fields", 2, [](std::vector<std::uint8_t>& b) { b[kFieldCountOffset] = 65; }},
        {"unknown type", 2, [](std::vector<std::uint8_t>& b) { b[kFieldTypesOffset] = 16; }},
        {"column 7", 2, [](std::vector<std::uint8_t>& b) { b[kCollationOffset] = 7; }},
        {"tiny pages", 2,
         [](std::vector<std::uint8_t>& b) {
             b[kPageSizeOffset] = 3;
             b[kPageSizeOffset + 1] = 0;
         }},
        {"page key table past the end", 4,
         [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
    };
    VarIndexFileWriter w = SignpostWriter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDeviceRoot root;
        std::vector<std::uint8_t> bytes = w.Bytes();
        c.change(bytes);
        root.WriteHostFile(kPath, bytes);
        VarIndexFile file;
        EXPECT_FALSE(file.Open(kPath));
        EXPECT_FALSE(file.IsOpen());
        IErrorInfo* error = GetThreadErrorInfo();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetModuleId(), ModuleIds::IndexFiles);
        EXPECT_EQ(error->GetErrorCode(), c.code);
        EXPECT_EQ(error->GetSeverity(), 2u);
    }
    {
        SCOPED_TRACE("version 4022002 opens");
        TempDeviceRoot root;
        w.WriteTo(root, kPath);
        VarIndexFile file;
        EXPECT_TRUE(file.Open(kPath));
    }
    {
        SCOPED_TRACE("no path, no file");
        TempDeviceRoot root;
        VarIndexFile file;
        EXPECT_FALSE(file.Open(nullptr));
        EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 5u);
        EXPECT_FALSE(file.Open(L"\\Map\\missing.fsx"));
        EXPECT_EQ(GetThreadErrorInfo()->GetErrorCode(), 2u);
    }
}
