#include "mapdata/cache/MappedDataFile.h"

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataFileReader.h"
#include "mapdata/cache/DataPageRef.h"
#include "mapdata/cache/detail/CacheLockGuard.h"
#include "mapdata/index/RecordIterator.h"
#include "platform/user/MessageBox.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kPage = 256;

// Page p of the file holds the byte p + 1 in every position; `tail` bytes follow the
// whole pages.
std::vector<std::uint8_t> PagedBytes(std::uint32_t pages, std::uint32_t tail = 0) {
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
    DataFilePtr Open(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
        root.WriteHostFile(path, bytes);
        DataFilePtr file;
        OpenMappedDataFile(*cache, file, path.c_str(), 2, 0, 1, kPage);
        return file;
    }
};

TEST(MappedDataFile, WholePagesAreOneBlockAndTheLastPartialPageAnother) {
    Fixture f;
    DataFilePtr file = f.Open(L"\\Maps\\Pages.dat", PagedBytes(3, 100));
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file->GetSize(), 3 * kPage); // the view block covers the whole pages
    EXPECT_EQ(file->GetBlockCost(), MappedDataFile::kBlockCost);
    EXPECT_EQ(file->GetBlockCostAt(0), MappedDataFile::kBlockCost);
    EXPECT_EQ(file->GetBlockCostAt(1), kPage); // the copied last page
    EXPECT_EQ(file->GetBlockCount(), 4u);      // the partial last page counts

    CacheBlockPtr a;
    CacheBlockPtr b;
    CacheBlockPtr beyond;
    file->GetBlock(a, 0);
    file->GetBlock(b, 1);
    file->GetBlock(beyond, 2);
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_NE(a->Data(), b->Data());
    EXPECT_TRUE(beyond.IsEmpty());

    DataPageRef page(file);
    for (std::uint32_t p = 0; p < 3; ++p) {
        page.SeekPage(p, false);
        ASSERT_NE(page.PageData(), nullptr);
        EXPECT_EQ(page.PageData(), a->Data() + p * kPage) << "whole pages are slices of the view";
        EXPECT_EQ(page.PageData()[0], p + 1);
        EXPECT_EQ(page.PageData()[kPage - 1], p + 1);
    }
    page.SeekPage(3, false);
    EXPECT_EQ(page.PageData(), b->Data());
    page.SeekPage(4, false);
    EXPECT_EQ(page.PageData(), nullptr);
    EXPECT_FALSE(page.HasBlock());
}

TEST(MappedDataFile, WholePagesAreReadFromTheFileItselfNotFromACopy) {
    Fixture f;
    const std::wstring path = L"\\Maps\\Live.dat";
    DataFilePtr file = f.Open(path, PagedBytes(3, 100));
    ASSERT_FALSE(file.IsEmpty());
    DataPageRef page(file);
    page.SeekPage(1, false);
    ASSERT_NE(page.PageData(), nullptr);
    ASSERT_EQ(page.PageData()[5], 2);
    // A copy would keep the old byte; the shared view shows what the file holds now.
    {
        std::FILE* host = std::fopen(f.root.HostPath(path).c_str(), "r+b");
        ASSERT_NE(host, nullptr);
        std::fseek(host, kPage + 5, SEEK_SET);
        std::fputc(0x77, host);
        std::fclose(host);
    }
    EXPECT_EQ(page.PageData()[5], 0x77);
}

TEST(MappedDataFile, OnlyTheCopiedLastPageCountsItsSizeAgainstTheBudget) {
    struct Case {
        std::uint32_t wholePages;
        std::uint32_t tail;
        std::uint32_t usedAfterFirstPage;
        std::uint32_t usedAfterLastPage;
        std::uint32_t blocks;
    };
    const std::uint32_t view = MappedDataFile::kBlockCost;
    const Case cases[] = {
        {3, 100, view, view + kPage, 2}, // view and copied last page
        {2, 0, view, view, 1},           // page-aligned: the view alone
        {0, 10, kPage, kPage, 1},        // shorter than a page: only the copy
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Fixture f;
        DataFilePtr file = f.Open(L"\\Maps\\Cost" + std::to_wstring(n++) + L".dat",
                                  PagedBytes(c.wholePages, c.tail));
        ASSERT_FALSE(file.IsEmpty());
        DataPageRef first(file);
        first.SeekPage(0, false);
        ASSERT_NE(first.PageData(), nullptr);
        EXPECT_EQ(f.cache->Pool().getUsed(), c.usedAfterFirstPage);
        DataPageRef last(file);
        last.SeekPage(file->GetBlockCount() - 1, false);
        ASSERT_NE(last.PageData(), nullptr);
        EXPECT_EQ(f.cache->Pool().getUsed(), c.usedAfterLastPage);
        EXPECT_EQ(f.cache->Pool().BlockCount(), c.blocks);
    }
}

// Adds 0x40 to every byte of a block on load: a transform that needs a private copy.
class AddingTransform final : public BlockTransform {
public:
    void OnLoad(std::uint8_t* data, IDataFile* file, std::uint32_t) override {
        for (std::uint32_t i = 0; i < file->GetSize(); ++i)
            data[i] = static_cast<std::uint8_t>(data[i] + 0x40);
        ++loads;
    }
    bool ChangesBlocks() const override { return true; }
    int loads = 0;
};

TEST(MappedDataFile, ATransformThatChangesBlocksWorksPageByPageOnCopies) {
    Fixture f;
    const std::vector<std::uint8_t> bytes = PagedBytes(5, 30);
    DataFilePtr file = f.Open(L"\\Maps\\Changed.dat", bytes);
    ASSERT_FALSE(file.IsEmpty());
    {
        DataPageRef before(file);
        before.SeekPage(0, false); // a block of the plain geometry, dropped by the switch
    }
    auto* adding = new AddingTransform;
    file->SetTransform(BlockTransformPtr(adding));
    EXPECT_EQ(file->GetSize(), kPage);
    EXPECT_EQ(file->GetBlockCostAt(0), kPage);
    EXPECT_EQ(f.cache->Pool().BlockCount(), 0u);

    DataPageRef page(file);
    for (std::uint32_t p : {4u, 1u, 5u}) {
        page.SeekPage(p, false);
        ASSERT_NE(page.PageData(), nullptr) << p;
        for (std::uint32_t i = 0; i < kPage; ++i) {
            std::size_t at = std::size_t(p) * kPage + i;
            std::uint8_t plain = at < bytes.size() ? bytes[at] : 0;
            ASSERT_EQ(page.PageData()[i], static_cast<std::uint8_t>(plain + 0x40)) << p << " " << i;
        }
    }
    EXPECT_EQ(adding->loads, 3);
    EXPECT_EQ(f.cache->Pool().BlockCount(), 3u);
    EXPECT_EQ(f.cache->Pool().getUsed(), 3 * kPage);
}

TEST(MappedDataFile, LastPartialPageReadsWithZerosPastTheEnd) {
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

TEST(MappedDataFile, BlockCountNeverExceedsTheFile) {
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

TEST(MappedDataFile, SameNameInAnyCaseSharesOneObject) {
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

TEST(MappedDataFile, MappingFailureIsShownAfterTheCacheLocksAreLeft) {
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

TEST(MappedDataFile, RecordIteratorAndReaderStayInsideTheirPages) {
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

TEST(MappedDataFile, ReleaseClosesTheFileAndItsView) {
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
