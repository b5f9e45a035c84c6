// Listing a mounted container's directory and opening its entries by index.

#include "tests/framework/storage/SfsFixture.h"

#include "framework/storage/SfsFormat.h"

namespace sfstest {
namespace {

class SfsEntriesTest : public SfsTest {
protected:
    void SetUp() override {
        SfsTest::SetUp();
        SfsUnmountContainer(ContainerPath);
    }
    void TearDown() override { SfsUnmountContainer(ContainerPath); }
};

TEST_F(SfsEntriesTest, EntriesComeInDirectoryOrderWithTheirSizesAndKinds) {
    SfsContainerWriter w = SampleWriter();
    w.AddDirectory(L"Level0");
    const SfsContainerWriter::Image image = w.Build();
    ASSERT_TRUE(MountSample(image));
    std::vector<SfsEntryInfo> entries;
    ASSERT_TRUE(SfsListEntries(ContainerPath, entries));
    ASSERT_EQ(entries.size(), image.layout.names.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::wstring& name = image.layout.names[i];
        EXPECT_EQ(std::wstring(entries[i].name.begin(), entries[i].name.end()), name);
        const bool folder = name == L"Level0";
        EXPECT_EQ((entries[i].attributes & SfsFormat::AttributeDirectory) != 0, folder);
        if (folder)
            continue;
        EXPECT_EQ(entries[i].size, SampleFile(name).size());
        const HANDLE h = SfsOpenEntry(ContainerPath, static_cast<std::uint32_t>(i), GENERIC_READ,
                                      FILE_SHARE_READ);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(ReadAll(h, 6000) == SampleFile(name));
        EXPECT_TRUE(SfsClose(h));
    }
}

TEST_F(SfsEntriesTest, OpensByIndexFollowTheOpenRules) {
    SfsContainerWriter w = SampleWriter();
    w.AddDirectory(L"Level0");
    const SfsContainerWriter::Image image = w.Build();
    ASSERT_TRUE(MountSample(image));
    std::uint32_t folder = 0;
    std::uint32_t file = 0;
    for (std::uint32_t i = 0; i < image.layout.names.size(); ++i) {
        if (image.layout.names[i] == L"Level0")
            folder = i;
        if (image.layout.names[i] == L"runs.bin")
            file = i;
    }
    struct Case {
        const char* what;
        const wchar_t* container;
        std::uint32_t index;
        std::uint32_t access;
        std::int32_t error;
    };
    const std::uint32_t count = static_cast<std::uint32_t>(image.layout.names.size());
    const Case cases[] = {
        {"index past the directory", ContainerPath, count, GENERIC_READ, SFS_ERR_Open},
        {"a folder", ContainerPath, folder, GENERIC_READ, SFS_ERR_FileIsDir},
        {"writing a read-only mount", ContainerPath, file, GENERIC_WRITE, SFS_ERR_BadAccess},
        {"a container not mounted", L"\\Storage Card\\Maps\\other.sfs", 0, GENERIC_READ,
         SFS_ERR_NotMounted},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(SfsOpenEntry(c.container, c.index, c.access, FILE_SHARE_READ),
                  INVALID_HANDLE_VALUE)
            << c.what;
        EXPECT_EQ(LastSfsError(), c.error) << c.what;
    }
    // An open file holds its container mounted, as any open does.
    const HANDLE h = SfsOpenEntry(ContainerPath, file, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SfsUnmountByPath(ContainerPath));
    EXPECT_EQ(LastSfsError(), SFS_ERR_ExistOpenFiles);
    EXPECT_TRUE(SfsClose(h));
    std::vector<SfsEntryInfo> entries;
    EXPECT_FALSE(SfsListEntries(L"\\Storage Card\\Maps\\other.sfs", entries));
    EXPECT_TRUE(entries.empty());
}

} // namespace
} // namespace sfstest
