#include "mapdata/cache/MappedDataFile.h"

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/CacheLockGuard.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataFileReader.h"
#include "mapdata/cache/DataPageRef.h"
#include "mapdata/index/RecordIterator.h"
#include "platform/user/MessageBox.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPage = 256;

// Page p of the file holds the byte p + 1 in every position; `tail` bytes follow the
// whole pages.
std::vector<std::uint8_t> PagedBytes(std::uint32_t pages, std::uint32_t tail = 0)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t p = 0; p < pages; ++p)
        bytes.insert(bytes.end(), kPage, static_cast<std::uint8_t>(p + 1));
    bytes.insert(bytes.end(), tail, 0xEE);
    return bytes;
}

struct Fixture {
    TempDeviceRoot root;
    BlockCachePtr cache;
    Fixture() { CreateBlockCache(cache, 64); }
    DataFilePtr Open(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
    {
        root.WriteHostFile(path, bytes);
        DataFilePtr file;
        OpenMappedDataFile(*cache, file, path.c_str(), 2, 0, 1, kPage);
        return file;
    }
};


TEST(MappedDataFile, OneWholeFileBlockServesEveryPage)
{
    Fixture f;
    DataFilePtr file = f.Open(L"\\Maps\\Pages.dat", PagedBytes(3, 100));
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file->GetSize(), 3 * kPage + 100);
    EXPECT_EQ(file->GetBlockCost(), MappedDataFile::kBlockCost);
    EXPECT_EQ(file->GetBlockCount(), 4u); // the partial last page counts

    CacheBlockPtr a;
    CacheBlockPtr b;
    file->GetBlock(a, 0);
    file->GetBlock(b, 5);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_EQ(a->Data(), b->Data());

    DataPageRef page(file);
    for (std::uint32_t p = 0; p < 3; ++p) {
        page.SeekPage(p, false);
        ASSERT_NE(page.PageData(), nullptr);
        EXPECT_EQ(page.PageData()[0], p + 1);
        EXPECT_EQ(page.PageData()[kPage - 1], p + 1);
    }
    page.SeekPage(4, false);
    EXPECT_EQ(page.PageData(), nullptr);
    EXPECT_FALSE(page.HasBlock());
}

TEST(MappedDataFile, LastPartialPageReadsWithZerosPastTheEnd)
{
    struct Case {
        std::uint32_t wholePages;
        std::uint32_t tail;
        std::uint32_t pages;
    };
    const Case cases[] = {
        {3, 100, 4}, // a partial page after whole ones
        {0, 10, 1},  // shorter than one page
        {2, 0, 2},   // whole pages only
        {1, kPage - 1, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Fixture f;
        std::vector<std::uint8_t> bytes = PagedBytes(c.wholePages, c.tail);
        DataFilePtr file = f.Open(L"\\Maps\\Tail" + std::to_wstring(n++) + L".dat", bytes);
        ASSERT_FALSE(file.IsEmpty());
        EXPECT_EQ(file->GetBlockCount(), c.pages);
        file->SetBlockCount(c.pages + 5); // never beyond the pages the file holds
        EXPECT_EQ(file->GetBlockCount(), c.pages);

        DataPageRef page(file);
        for (std::uint32_t p = 0; p < c.pages; ++p) {
            page.SeekPage(p, false);
            ASSERT_NE(page.PageData(), nullptr) << "page " << p;
            for (std::uint32_t i = 0; i < kPage; ++i) {
                std::size_t at = std::size_t(p) * kPage + i;
                ASSERT_EQ(page.PageData()[i], at < bytes.size() ? bytes[at] : 0)
                    << "page " << p << " byte " << i;
            }
        }
        page.SeekPage(c.pages, false);
        EXPECT_EQ(page.PageData(), nullptr);
        page.SeekPage(c.pages, true); // a mapped file cannot grow
        EXPECT_EQ(page.PageData(), nullptr);
    }
}

TEST(MappedDataFile, BlockCountNeverExceedsTheFile)
{
    Fixture f;
    DataFilePtr file = f.Open(L"\\Maps\\Short.dat", PagedBytes(2));
    file->SetBlockCount(10); // as a header of a truncated file might ask
    EXPECT_EQ(file->GetBlockCount(), 2u);
    file->SetBlockCount(1);
    EXPECT_EQ(file->GetBlockCount(), 1u);
    DataPageRef page(file);
    page.SeekPage(1, true); // a mapped file cannot grow
    EXPECT_EQ(page.PageData(), nullptr);
    page.SeekPage(0, false);
    ASSERT_NE(page.PageData(), nullptr);
    page.SeekPage(5, true);
    EXPECT_EQ(page.PageData(), nullptr);
}

TEST(MappedDataFile, SameNameInAnyCaseSharesOneObject)
{
    Fixture f;
    DataFilePtr first = f.Open(L"\\Maps\\Shared.dat", PagedBytes(2));
    DataFilePtr second;
    OpenMappedDataFile(*f.cache, second, L"\\MAPS\\shared.DAT", 2, 0, 1, kPage);
    EXPECT_EQ(first, second);
    EXPECT_EQ(f.cache->RegisteredFileCount(), 1u);
    DataFilePtr missing;
    OpenMappedDataFile(*f.cache, missing, L"\\Maps\\None.dat", 2, 0, 1, kPage);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(f.cache->RegisteredFileCount(), 1u);
}

TEST(MappedDataFile, MappingFailureIsShownAfterTheCacheLocksAreLeft)
{
    std::vector<std::wstring> texts;
    std::vector<unsigned> locksHeld;
    platform::SetMessageBoxHandler([&](LPCWSTR text, LPCWSTR caption, UINT type) {
        texts.push_back(text);
        locksHeld.push_back(HeldCacheLockCount());
        EXPECT_EQ(caption, nullptr);
        EXPECT_EQ(type, MB_OK);
        return IDOK;
    });
    Fixture f;
    DataFilePtr file = f.Open(L"\\Maps\\Empty.dat", {}); // an empty file cannot be mapped
    platform::SetMessageBoxHandler({});
    EXPECT_TRUE(file.IsEmpty());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(locksHeld[0], 0u);
    EXPECT_EQ(texts[0].rfind(L"Error code ", 0), 0u);
    EXPECT_NE(texts[0].find(L" File name: \\Maps\\Empty.dat, file size: 0 bytes"),
              std::wstring::npos);
}

TEST(MappedDataFile, RecordIteratorAndReaderStayInsideTheirPages)
{
    Fixture f;
    std::vector<std::uint8_t> bytes = PagedBytes(3);
    // Page 1 holds three 80-byte records numbered in their first byte.
    for (int r = 0; r < 3; ++r)
        bytes[kPage + r * 80] = static_cast<std::uint8_t>(10 + r);
    bytes[2 * kPage] = 13; // record 3 starts page 2
    DataFilePtr file = f.Open(L"\\Maps\\Records.dat", bytes);

    RecordIterator it(file, 1, 80, 3, 0, 3, ComparatorListPtr());
    std::vector<int> seen;
    for (; it.IsValid(); it.Next())
        seen.push_back(it.Record()[0]);
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(it.Record(), nullptr);

    DataFileReader reader(file);
    EXPECT_FALSE(reader.SeekRecord(DataFileReader::kNoRecord));
    EXPECT_EQ(reader.GetOffset(), DataFileReader::kNoRecord);
    EXPECT_TRUE(reader.SeekRecord(kPage + 80)); // a record whose length word is not 0
    EXPECT_EQ(reader.GetOffset(), kPage + 80);
    EXPECT_EQ(reader.Data()[0], 11);
    EXPECT_EQ(reader.BytesLeftInPage(), kPage - 80);
    EXPECT_FALSE(reader.SeekRecord(kPage - 1)); // the length word would cross the page
    EXPECT_FALSE(reader.SeekRecord(5 * kPage));
}

TEST(MappedDataFile, ReleaseClosesTheFileAndItsView)
{
    Fixture f;
    DataFilePtr file = f.Open(L"\\Maps\\Gone.dat", PagedBytes(2));
    {
        DataPageRef page(file);
        page.SeekPage(1, false);
        ASSERT_NE(page.PageData(), nullptr);
    }
    EXPECT_TRUE(ReleaseDataFile(*f.cache, file));
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(f.cache->Pool().BlockCount(), 0u);
}

} // namespace
