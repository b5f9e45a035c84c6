#include "mapdata/cache/SfsDataFile.h"

#include "framework/storage/Sfs.h"
#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataPageRef.h"
#include "platform/files/Files.h"
#include "tests/support/framework/SfsLayerLeftovers.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kPage = 512;
const wchar_t* const kContainer = L"\\Maps\\Map.sfs";

// Varied bytes, so that a page read from the wrong place shows.
std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    return bytes;
}

class SfsDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateBlockCache(cache, 64);
        ASSERT_TRUE(SfsInit());
    }
    // The cache lets go of its files first: a container with open files stays mounted.
    void TearDown() override {
        cache = BlockCachePtr();
        EXPECT_TRUE(SfsUnmountByPath(kContainer) || DescribeSfsLeftovers().empty());
        ClearSfsLeftovers();
    }

    // Packs the files into a container mounted at \Maps (read-write when asked).
    void Mount(const std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>>& files,
               bool writable = false) {
        SfsContainerWriter writer;
        for (const auto& [name, data] : files)
            writer.Add(name, data);
        root.WriteHostFile(kContainer, writer.Build().bytes);
        std::uint32_t access = writable ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
        ASSERT_TRUE(SfsMountContainer(kContainer, L"\\Maps", access, FILE_SHARE_READ, 0));
    }
    DataFilePtr OpenSfs(const wchar_t* path, std::uint32_t access = 0) {
        DataFilePtr file;
        OpenSfsDataFile(*cache, file, path, 2, access, 1, kPage);
        return file;
    }

    TempDeviceRoot root;
    BlockCachePtr cache;
};

TEST_F(SfsDataFileTest, MappedAndContainerFilesGiveTheSameBytes) {
    std::vector<std::uint8_t> bytes = Pattern(5 * kPage);
    root.WriteHostFile(L"\\Plain\\Data.dat", bytes);
    Mount({{L"Data.dat", bytes}});
    DataFilePtr mapped;
    OpenMappedDataFile(*cache, mapped, L"\\Plain\\Data.dat", 2, 0, 1, kPage);
    DataFilePtr packed = OpenSfs(L"\\Maps\\Data.dat");
    ASSERT_FALSE(mapped.IsEmpty());
    ASSERT_FALSE(packed.IsEmpty());
    EXPECT_EQ(mapped->GetBlockCount(), 5u);
    EXPECT_EQ(packed->GetBlockCount(), 5u);
    EXPECT_EQ(packed->GetBlockCost(), kPage);
    DataPageRef a(mapped);
    DataPageRef b(packed);
    for (std::uint32_t p : {3u, 0u, 4u, 1u, 2u}) {
        a.SeekPage(p, false);
        b.SeekPage(p, false);
        ASSERT_NE(a.PageData(), nullptr);
        ASSERT_NE(b.PageData(), nullptr);
        EXPECT_EQ(0, std::memcmp(a.PageData(), b.PageData(), kPage)) << "page " << p;
        EXPECT_EQ(0, std::memcmp(b.PageData(), bytes.data() + p * kPage, kPage));
    }
}

TEST_F(SfsDataFileTest, ReadOnlyFileServesNoBlockPastItsEnd) {
    std::vector<std::uint8_t> bytes = Pattern(2 * kPage + 100);
    Mount({{L"Short.dat", bytes}, {L"Tiny.dat", Pattern(10)}, {L"Empty.dat", {}}});
    DataFilePtr file = OpenSfs(L"\\Maps\\Short.dat");
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file->GetBlockCount(), 3u); // the partial last block counts
    file->SetBlockCount(7);               // as a header of a truncated file might ask
    EXPECT_EQ(file->GetBlockCount(), 3u);
    CacheBlockPtr block;
    file->GetBlock(block, 3);
    EXPECT_TRUE(block.IsEmpty());
    DataPageRef page(file);
    page.SeekPage(2, false);
    ASSERT_NE(page.PageData(), nullptr);
    EXPECT_EQ(0, std::memcmp(page.PageData(), bytes.data() + 2 * kPage, 100));
    for (std::uint32_t i = 100; i < kPage; ++i)
        ASSERT_EQ(page.PageData()[i], 0) << i;
    page.SeekPage(3, false);
    EXPECT_EQ(page.PageData(), nullptr);
    page.SeekPage(3, true);
    EXPECT_EQ(page.PageData(), nullptr);

    // An empty file has no block at all.
    DataFilePtr empty = OpenSfs(L"\\Maps\\Empty.dat");
    ASSERT_FALSE(empty.IsEmpty());
    EXPECT_EQ(empty->GetBlockCount(), 0u);
    DataPageRef none(empty);
    none.SeekPage(0, false);
    EXPECT_EQ(none.PageData(), nullptr);

    // A file smaller than one block is one block, zero-filled after its bytes.
    DataFilePtr tiny = OpenSfs(L"\\Maps\\Tiny.dat");
    ASSERT_FALSE(tiny.IsEmpty());
    EXPECT_EQ(tiny->GetBlockCount(), 1u);
    DataPageRef small(tiny);
    small.SeekPage(0, false);
    ASSERT_NE(small.PageData(), nullptr);
    EXPECT_EQ(0, std::memcmp(small.PageData(), Pattern(10).data(), 10));
    for (std::uint32_t i = 10; i < kPage; ++i)
        ASSERT_EQ(small.PageData()[i], 0) << i;
}

TEST_F(SfsDataFileTest, WritableFileGrowsAndWritesBackReleasedBlocks) {
    std::vector<std::uint8_t> bytes = Pattern(4 * kPage);
    Mount({{L"Rw.dat", bytes}}, true);
    {
        DataFilePtr file = OpenSfs(L"\\Maps\\Rw.dat", 2);
        ASSERT_FALSE(file.IsEmpty());
        EXPECT_EQ(file->GetBlockCount(), 4u);
        DataPageRef page(file);
        page.SeekPage(1, false);
        ASSERT_NE(page.PageData(), nullptr);
        page.PageData()[0] = 0xAB;
        page.PageData()[kPage - 1] = 0xCD;
        page.SeekPage(6, true);
        EXPECT_EQ(file->GetBlockCount(), 7u);
        ASSERT_NE(page.PageData(), nullptr);
        page.ReleasePage();
        cache->Pool().purge(); // releases the blocks: each is written back
        EXPECT_TRUE(ReleaseDataFile(*cache, file));
    }
    HANDLE h = SfsOpen(L"\\Maps\\Rw.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::uint8_t> back(4 * kPage);
    std::uint32_t read = 0;
    ASSERT_TRUE(SfsRead(h, back.data(), 4 * kPage, &read, nullptr));
    SfsClose(h);
    EXPECT_EQ(back[kPage], 0xAB);
    EXPECT_EQ(back[2 * kPage - 1], 0xCD);
    back[kPage] = bytes[kPage];
    back[2 * kPage - 1] = bytes[2 * kPage - 1];
    EXPECT_EQ(back, bytes);
}

TEST_F(SfsDataFileTest, WritableFileWritesItsPartialLastBlockBackWithoutPadding) {
    std::vector<std::uint8_t> bytes = Pattern(2 * kPage + 100);
    Mount({{L"Tail.dat", bytes}}, true);
    {
        DataFilePtr file = OpenSfs(L"\\Maps\\Tail.dat", 2);
        ASSERT_FALSE(file.IsEmpty());
        EXPECT_EQ(file->GetBlockCount(), 3u);
        DataPageRef page(file);
        page.SeekPage(2, false);
        ASSERT_NE(page.PageData(), nullptr);
        EXPECT_EQ(0, std::memcmp(page.PageData(), bytes.data() + 2 * kPage, 100));
        EXPECT_EQ(page.PageData()[100], 0);
        page.PageData()[99] = 0x5A;
        page.ReleasePage();
        cache->Pool().purge();
        EXPECT_TRUE(ReleaseDataFile(*cache, file));
    }
    HANDLE h = SfsOpen(L"\\Maps\\Tail.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SfsSeek(h, 0, nullptr, FILE_END), 2 * kPage + 100);
    SfsSeek(h, 0, nullptr, FILE_BEGIN);
    std::vector<std::uint8_t> back(bytes.size());
    std::uint32_t read = 0;
    ASSERT_TRUE(SfsRead(h, back.data(), static_cast<std::uint32_t>(back.size()), &read, nullptr));
    SfsClose(h);
    EXPECT_EQ(read, bytes.size());
    bytes[2 * kPage + 99] = 0x5A;
    EXPECT_EQ(back, bytes);
}

TEST_F(SfsDataFileTest, WritesPastTheEndOfAPlainFileAreKept) {
    // A path that no container holds opens as a plain file, which can grow: bytes
    // written into its partial last block, and into a block after it, reach the file
    // and are read back after the blocks left the cache.
    std::vector<std::uint8_t> bytes = Pattern(2 * kPage + 100);
    root.WriteHostFile(L"\\Plain\\Grow.dat", bytes);
    {
        DataFilePtr file = OpenSfs(L"\\Plain\\Grow.dat", 2);
        ASSERT_FALSE(file.IsEmpty());
        EXPECT_EQ(file->GetBlockCount(), 3u);
        DataPageRef page(file);
        page.SeekPage(2, false);
        ASSERT_NE(page.PageData(), nullptr);
        page.PageData()[99] = 0x5A;  // inside the old end
        page.PageData()[200] = 0x77; // past it
        page.SeekPage(3, true);
        ASSERT_NE(page.PageData(), nullptr);
        page.PageData()[5] = 0x88;
        page.ReleasePage();
        cache->Pool().purge();
        DataPageRef again(file);
        again.SeekPage(2, false);
        ASSERT_NE(again.PageData(), nullptr);
        EXPECT_EQ(again.PageData()[200], 0x77);
        again.SeekPage(3, false);
        ASSERT_NE(again.PageData(), nullptr);
        EXPECT_EQ(again.PageData()[5], 0x88);
        again.ReleasePage();
        cache->Pool().purge();
        EXPECT_TRUE(ReleaseDataFile(*cache, file));
    }
    const std::string back = root.ReadHostFile(L"\\Plain\\Grow.dat");
    ASSERT_EQ(back.size(), 4 * kPage);
    std::vector<std::uint8_t> expected = bytes;
    expected.resize(4 * kPage, 0);
    expected[2 * kPage + 99] = 0x5A;
    expected[2 * kPage + 200] = 0x77;
    expected[3 * kPage + 5] = 0x88;
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), expected);
}

TEST_F(SfsDataFileTest, UnreadableBlockGivesNoPageInsteadOfStaleMemory) {
    Mount({{L"Gone.dat", Pattern(3 * kPage)}});
    DataFilePtr file = OpenSfs(L"\\Maps\\Gone.dat");
    ASSERT_FALSE(file.IsEmpty());
    ASSERT_TRUE(SfsUnmountContainer(kContainer)); // open handles become invalid
    DataPageRef page(file);
    page.SeekPage(1, false);
    EXPECT_EQ(page.PageData(), nullptr);
    EXPECT_FALSE(page.HasBlock());
}

} // namespace
