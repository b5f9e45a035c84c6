// Read modes of mounted containers: whole sectors of the volume (1), pages of the page
// cache (2), and the fall-back to positioned reads (0).

#include "tests/framework/storage/SfsFixture.h"

#include "framework/storage/detail/SfsLayer.h"
#include "framework/storage/detail/SfsLock.h"

#include <sys/statvfs.h>

#include <fstream>

namespace sfstest {
namespace {

constexpr std::int32_t kDefaultBlockCache = 262144;

// The sector size the next mounts see, in place of the volume's.
std::uint32_t g_sectorSize = 0;
std::uint32_t FakeSectorSize(const std::wstring&) {
    return g_sectorSize;
}

class SfsReadModesTest : public SfsTest {
protected:
    // Every case mounts a container of its own at the sample path.
    void SetUp() override {
        SfsTest::SetUp();
        SfsUnmountContainer(ContainerPath);
    }
    void TearDown() override {
        SfsUnmountByPath(ContainerPath);
        SfsSetCacheSize(0, 0);
        SfsSetCacheSize(1, kDefaultBlockCache);
        UseSectorSize(nullptr);
    }

    static void UseSectorSize(SfsLayer::SectorSizeSource source) {
        SfsLayer& layer = SfsLayer::Get();
        SfsLock lock(layer.lock);
        layer.sectorSizeOf = source != nullptr ? source : SfsVolumeSectorSize;
    }
    static void FakeSectors(std::uint32_t size) {
        g_sectorSize = size;
        UseSectorSize(FakeSectorSize);
    }
    static const SfsContainer& Mounted() {
        SfsLayer& layer = SfsLayer::Get();
        SfsLock lock(layer.lock);
        const SfsContainer* c = layer.FindByPath(L"\\STORAGE CARD\\MAPS\\MAP.SFS");
        EXPECT_NE(c, nullptr);
        static const SfsContainer none;
        return c != nullptr ? *c : none;
    }
    bool Mount(std::uint32_t mode, std::uint32_t access = GENERIC_READ) {
        return SfsMountContainer(ContainerPath, MountPoint, access, FILE_SHARE_READ, mode);
    }
    static void ExpectSampleFiles(const char* what) {
        for (const wchar_t* name : SampleNames) {
            const HANDLE h = OpenRead(InMaps(name));
            ASSERT_NE(h, INVALID_HANDLE_VALUE) << what;
            EXPECT_TRUE(ReadAll(h, 5000) == SampleFile(name)) << what;
            SfsClose(h);
        }
    }
};

TEST_F(SfsReadModesTest, SectorAndPageReadsGiveTheSameBytesForAnySectorSize) {
    // Blocks of every form, so stored blocks start and end anywhere within sectors.
    SfsContainerWriter w = SampleWriter();
    w.SetForm(Form::Lzss);
    w.SetBlockForm(1, Form::DeflateDynamic);
    w.SetBlockForm(2, Form::Raw);
    WriteContainer(w.Build());
    struct Case {
        std::uint32_t mode;
        std::uint32_t sector;
        std::int32_t pageCache; // bytes
    };
    const Case cases[] = {
        {1, 512, 0},      {1, 4096, 0},     {1, 3000, 0},      {1, 65536, 0}, {2, 512, 65536},
        {2, 4096, 32768}, {2, 3000, 65536}, {2, 65536, 65536}, {2, 512, 0},
    };
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(c.mode) + ", sectors of " +
                                 std::to_string(c.sector) + ", page cache " +
                                 std::to_string(c.pageCache);
        FakeSectors(c.sector);
        SfsSetCacheSize(0, c.pageCache);
        ASSERT_TRUE(Mount(c.mode)) << what;
        EXPECT_EQ(Mounted().readMode, c.mode) << what;
        EXPECT_EQ(Mounted().sectorSize, c.sector) << what;
        ExpectSampleFiles(what.c_str());
        ASSERT_TRUE(SfsUnmountByPath(ContainerPath)) << what;
    }
}

TEST_F(SfsReadModesTest, PageReadsAreServedFromThePageCache) {
    // The container file changes under the mount after a first read: a read that goes
    // to the file sees the change, one that the page cache serves does not.
    SfsContainerWriter w;
    w.Add(L"a.bin", SfsSampleData::Random(3 * 32768, 5));
    SfsContainerWriter::Image image = w.Build();
    // The stored byte (raw blocks) of file position 32868, in the file's second block.
    constexpr std::uint32_t kPosition = 32768 + 100;
    const std::uint32_t space = image.layout.starts[0] + kPosition;
    const std::uint32_t stored = image.layout.blockOffsets[space / 32768] + space % 32768;
    struct Case {
        std::uint32_t mode;
        std::int32_t pageCache;
        bool servedFromPages;
    };
    // 16 pages hold both blocks read, with room to spare.
    const Case cases[] = {{0, 0, false}, {1, 131072, false}, {2, 0, false}, {2, 131072, true}};
    for (const Case& c : cases) {
        const std::string what =
            "mode " + std::to_string(c.mode) + ", page cache " + std::to_string(c.pageCache);
        WriteContainer(image);
        FakeSectors(512);
        SfsSetCacheSize(0, c.pageCache);
        SfsSetCacheSize(1, 0); // one block slot: every other block is read again
        ASSERT_TRUE(Mount(c.mode)) << what;
        const HANDLE h = OpenRead(InMaps(L"a.bin"));
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << what;
        std::uint8_t first = 0;
        std::uint32_t got = 0;
        ASSERT_EQ(SfsSeek(h, kPosition, nullptr, FILE_BEGIN), kPosition) << what;
        ASSERT_TRUE(SfsRead(h, &first, 1, &got, nullptr)) << what;

        {
            // In place: the mount's open file sees the change.
            std::fstream file(root.HostPath(ContainerPath),
                              std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(stored);
            file.put(static_cast<char>(image.bytes[stored] ^ 0xFF));
            ASSERT_TRUE(file.flush()) << what;
        }
        std::uint8_t other = 0;
        ASSERT_EQ(SfsSeek(h, 0, nullptr, FILE_BEGIN), 0u);
        ASSERT_TRUE(SfsRead(h, &other, 1, &got, nullptr)) << what; // block 0 takes the slot
        std::uint8_t again = 0;
        ASSERT_EQ(SfsSeek(h, kPosition, nullptr, FILE_BEGIN), kPosition);
        ASSERT_TRUE(SfsRead(h, &again, 1, &got, nullptr)) << what;
        EXPECT_EQ(again == first, c.servedFromPages) << what;
        EXPECT_EQ(again, c.servedFromPages ? first : static_cast<std::uint8_t>(first ^ 0xFF))
            << what;
        SfsClose(h);
        ASSERT_TRUE(SfsUnmountByPath(ContainerPath)) << what;
    }
}

TEST_F(SfsReadModesTest, UnbufferedModesFallBackToPositionedReads) {
    WriteContainer(SampleWriter().Build());
    struct Case {
        std::uint32_t mode;
        std::uint32_t sector;
        std::uint32_t access;
        std::uint32_t readMode;
    };
    const Case cases[] = {
        {1, 0, GENERIC_READ, 0}, // no sector size
        {2, 0, GENERIC_READ, 0},
        {1, 512, GENERIC_READ | GENERIC_WRITE, 0}, // writing needs positioned reads
        {2, 512, GENERIC_READ | GENERIC_WRITE, 0},
        {2, 512, GENERIC_READ, 2},
    };
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(c.mode) + ", sectors of " +
                                 std::to_string(c.sector) + ", access " + std::to_string(c.access);
        FakeSectors(c.sector);
        SfsSetCacheSize(0, 65536);
        ASSERT_TRUE(Mount(c.mode, c.access)) << what;
        EXPECT_EQ(Mounted().readMode, c.readMode) << what;
        ExpectSampleFiles(what.c_str());
        ASSERT_TRUE(SfsUnmountByPath(ContainerPath)) << what;
    }
}

TEST_F(SfsReadModesTest, TheSectorSizeComesFromTheVolumeOfTheContainer) {
    WriteContainer(SampleWriter().Build());
    struct statvfs volume;
    ASSERT_EQ(statvfs(root.HostPath(L"\\Storage Card").c_str(), &volume), 0);
    const std::uint32_t expected =
        static_cast<std::uint32_t>(volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize);
    EXPECT_EQ(SfsVolumeSectorSize(ContainerPath), expected);
    EXPECT_EQ(SfsVolumeSectorSize(L"\\No Such Card\\Maps\\map.sfs"), 0u);

    SfsSetCacheSize(0, 65536);
    ASSERT_TRUE(Mount(2));
    EXPECT_EQ(Mounted().readMode, 2u);
    EXPECT_EQ(Mounted().sectorSize, expected);
    ExpectSampleFiles("the volume's sectors");
}

TEST_F(SfsReadModesTest, AContainerCutShortFailsCleanlyInEveryMode) {
    SfsContainerWriter w = SampleWriter();
    SfsContainerWriter::Image image = w.Build();
    SfsContainerWriter::Damage(image, SfsContainerWriter::Defect::CutShort);
    WriteContainer(image);
    for (std::uint32_t mode : {1u, 2u}) {
        FakeSectors(4096);
        SfsSetCacheSize(0, 65536);
        // A container whose last block lies past its end does not mount, or its last
        // block does not read; either way no byte past the file is served.
        if (!Mount(mode))
            continue;
        const HANDLE h = OpenRead(InMaps(L"runs.bin"));
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        std::vector<std::uint8_t> buffer(40000);
        std::uint32_t got = 0;
        EXPECT_FALSE(SfsRead(h, buffer.data(), 40000, &got, nullptr)) << "mode " << mode;
        EXPECT_EQ(LastSfsError(), SFS_ERR_Read);
        SfsClose(h);
        ASSERT_TRUE(SfsUnmountByPath(ContainerPath));
    }
}

TEST(SfsPageCacheTest, SizesRoundDownToWholeBlocksAndMayBeEmpty) {
    ASSERT_TRUE(SfsInit());
    SfsLayer& layer = SfsLayer::Get();
    struct Case {
        std::int32_t bytes;
        std::size_t pages;
    };
    const Case cases[] = {{65536, 8}, {40000, 4}, {32767, 0}, {0, 0}, {-5, 0}, {98304, 12}};
    for (const Case& c : cases) {
        SfsSetCacheSize(0, c.bytes);
        SfsLock lock(layer.lock);
        EXPECT_EQ(layer.pageCache.Count(), c.pages) << c.bytes;
    }
    SfsSetCacheSize(0, 0);
}

} // namespace
} // namespace sfstest
