#include "maprender/PlainDataFile.h"

#include "framework/core/ErrorInfo.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/IndexErrors.h"
#include "mapdata/index/IndexFile.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/mapdata/IndexFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kOpenExisting = 2, kRead = 0, kReadWrite = 2, kShareRead = 1;

class PlainDataFileTest : public ::testing::Test {
protected:
    PlainDataFileTest() { CreateBlockCache(cache, 64); }

    DataFilePtr Open(const std::wstring& path, std::uint32_t access, std::uint32_t pageSize) {
        DataFilePtr file;
        OpenPlainDataFile(*cache, file, path.c_str(), kOpenExisting, access, kShareRead, pageSize);
        return file;
    }

    TempDeviceRoot root;
    BlockCachePtr cache;
};

TEST_F(PlainDataFileTest, OneFileNameGivesOneSharedDataFile) {
    root.WriteHostFile(L"\\a.dat", std::string(64, 'x'));
    DataFilePtr first = Open(L"\\a.dat", kRead, 32);
    DataFilePtr second = Open(L"\\A.DAT", kRead, 32);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(Open(L"\\missing.dat", kRead, 32).IsEmpty());
}

// A read-only file never changes on disk: a short file counts one page and reads zeros
// past its end, a page beyond the end is not grown into the file.
TEST_F(PlainDataFileTest, ReadOnlyFilesAreNeitherResizedNorGrown) {
    root.WriteHostFile(L"\\short.dat", std::string(10, 'a'));
    DataFilePtr file = Open(L"\\short.dat", kRead, 32);
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file->GetBlockCount(), 1u);
    {
        DataPageRef page(file);
        page.SeekPage(0, false);
        ASSERT_NE(page.PageData(), nullptr);
        EXPECT_EQ(page.PageData()[9], 'a');
        EXPECT_EQ(page.PageData()[10], 0) << "zeros past the end of the file";
        EXPECT_EQ(page.PageData()[31], 0);
        page.SeekPage(5, true);
    }
    EXPECT_EQ(root.ReadHostFile(L"\\short.dat"), std::string(10, 'a'));
}

TEST_F(PlainDataFileTest, WritableFilesGrowByWholePagesAndWriteBackTheirPages) {
    root.WriteHostFile(L"\\rw.dat", std::string(10, 'a'));
    {
        DataFilePtr file = Open(L"\\rw.dat", kReadWrite, 32);
        ASSERT_FALSE(file.IsEmpty());
        EXPECT_EQ(root.ReadHostFile(L"\\rw.dat").size(), 32u) << "raised to one page";
        DataPageRef page(file);
        page.SeekPage(2, true);
        ASSERT_NE(page.PageData(), nullptr);
        page.PageData()[0] = 'z';
        EXPECT_EQ(file->GetBlockCount(), 3u);
        page.DropPage();
        cache->Clear();
    }
    const std::string bytes = root.ReadHostFile(L"\\rw.dat");
    ASSERT_EQ(bytes.size(), 96u);
    EXPECT_EQ(bytes[64], 'z');
    EXPECT_EQ(bytes.substr(0, 10), std::string(10, 'a'));
}

TEST_F(PlainDataFileTest, IndexFilesOpenOnPlainFilesAndReportWhatFails) {
    IndexFileWriter writer({kFieldUInt32, kFieldUInt32}, 1);
    writer.SetPageSize(64);
    for (std::uint32_t i = 0; i < 20; ++i)
        writer.AddRecord({i * 3, i});
    root.WriteHostFile(L"\\idx.fsr", writer.Bytes());
    for (bool scrambled : {false, true}) {
        writer.SetScrambled(scrambled);
        root.WriteHostFile(L"\\idx.fsr", writer.Bytes());
        IndexFile index(cache);
        ASSERT_TRUE(OpenIndexFileOnPlainFile(index, L"\\idx.fsr")) << scrambled;
        const std::vector<std::uint8_t> key = writer.Key({27u});
        KeyIterator found = index.Find(key.data(), 4, false);
        ASSERT_TRUE(found.IsValid()) << scrambled;
        EXPECT_EQ(found.Record()[4], 9) << scrambled;
    }

    IndexFile index(cache);
    EXPECT_FALSE(OpenIndexFileOnPlainFile(index, nullptr));
    IErrorInfo* error = GetThreadErrorInfo();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetModuleId(), IndexError::kModuleId);
    EXPECT_EQ(error->GetErrorCode(), IndexError::kNoPath);
    EXPECT_EQ(error->GetSeverity(), 2u);
    EXPECT_FALSE(OpenIndexFileOnPlainFile(index, L"\\none.fsr"));
    EXPECT_FALSE(index.IsOpen());
}

} // namespace
