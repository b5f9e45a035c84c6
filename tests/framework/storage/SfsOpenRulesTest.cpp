#include "tests/framework/storage/SfsFixture.h"

namespace sfstest {
namespace {

using SfsOpenRulesTest = SfsTest;

HANDLE Open(const std::wstring& path, std::uint32_t access, std::uint32_t share,
            std::uint32_t creation = OPEN_EXISTING, std::uint32_t flags = 0) {
    return SfsOpen(path.c_str(), access, share, nullptr, creation, flags, nullptr);
}

TEST_F(SfsOpenRulesTest, RefusedOpensGiveTheirErrors) {
    SfsContainerWriter w = SampleWriter();
    w.AddDirectory(L"Level0");
    ASSERT_TRUE(MountSample(w.Build()));
    struct Case {
        const char* what;
        const wchar_t* name;
        std::uint32_t access;
        std::uint32_t creation;
        std::uint32_t flags;
        std::int32_t error;
    };
    const Case cases[] = {
        {"create always", L"MapInfo.txt", GENERIC_READ, CREATE_ALWAYS, 0, SFS_ERR_FileNotCreate},
        {"open always", L"MapInfo.txt", GENERIC_READ, OPEN_ALWAYS, 0, SFS_ERR_FileNotCreate},
        {"overlapped", L"MapInfo.txt", GENERIC_READ, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
         SFS_ERR_BadAccess},
        {"directory", L"Level0", GENERIC_READ, OPEN_EXISTING, 0, SFS_ERR_FileIsDir},
        {"write to a read-only mount", L"MapInfo.txt", GENERIC_WRITE, OPEN_EXISTING, 0,
         SFS_ERR_BadAccess},
    };
    for (const auto& c : cases) {
        ClearError();
        EXPECT_EQ(Open(InMaps(c.name), c.access, FILE_SHARE_READ, c.creation, c.flags),
                  INVALID_HANDLE_VALUE)
            << c.what;
        EXPECT_EQ(LastSfsError(), c.error) << c.what;
    }
}

TEST_F(SfsOpenRulesTest, TheFirstOpenBindsTheShareMode) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    const std::wstring path = InMaps(L"MapInfo.txt");
    const HANDLE first = Open(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    struct Case {
        const char* what;
        std::uint32_t share;
        bool opens;
    };
    const Case cases[] = {{"same share", FILE_SHARE_READ, true},
                          {"other share", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
                          {"no share", 0, false}};
    for (const auto& c : cases) {
        const HANDLE h = Open(path, GENERIC_READ, c.share);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.what;
        if (h != INVALID_HANDLE_VALUE) {
            SfsClose(h);
        }
    }
    SfsClose(first);

    // An open that shares nothing keeps every later open out until it is closed.
    const HANDLE exclusive = Open(path, GENERIC_READ, 0);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    ClearError();
    EXPECT_EQ(Open(path, GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadAccess);
    SfsClose(exclusive);
    const HANDLE again = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    SfsClose(again);
}

TEST_F(SfsOpenRulesTest, UnmountWaitsForTheLastClose) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    const HANDLE a = OpenRead(InMaps(L"MapInfo.txt"));
    const HANDLE b = OpenRead(InMaps(L"MapInfo.txt"));
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    ClearError();
    EXPECT_FALSE(SfsUnmount(MountPoint));
    EXPECT_EQ(LastSfsError(), SFS_ERR_ExistOpenFiles);
    EXPECT_FALSE(SfsUnmountByPath(ContainerPath));
    EXPECT_EQ(LastSfsError(), SFS_ERR_ExistOpenFiles);
    EXPECT_TRUE(SfsClose(a));
    EXPECT_FALSE(SfsUnmount(MountPoint));
    EXPECT_TRUE(SfsClose(b));
    EXPECT_TRUE(SfsUnmount(MountPoint));
    ClearError();
    EXPECT_FALSE(SfsUnmount(MountPoint));
    EXPECT_EQ(LastSfsError(), SFS_ERR_NotMounted);
}

TEST_F(SfsOpenRulesTest, ForcedUnmountInvalidatesOpenHandles) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    const HANDLE h = OpenRead(InMaps(L"Level0\\Streets.rid"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::uint8_t buffer[64];
    std::uint32_t got = 0;
    ASSERT_TRUE(SfsRead(h, buffer, 64, &got, nullptr));

    EXPECT_TRUE(SfsUnmountContainer(L"\\STORAGE CARD\\MAPS\\MAP.SFS"));
    ClearError();
    EXPECT_FALSE(SfsRead(h, buffer, 64, &got, nullptr));
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
    ClearError();
    EXPECT_EQ(SfsSeek(h, 0, nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
    ClearError();
    EXPECT_FALSE(SfsWrite(h, buffer, 1, &got, nullptr));
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
    // Closing frees the record; after that the handle is unknown.
    EXPECT_TRUE(SfsClose(h));
    EXPECT_FALSE(SfsClose(h));

    // The container is gone: its names fall through to plain files, and it can be
    // mounted again.
    EXPECT_EQ(OpenRead(InMaps(L"MapInfo.txt")), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SfsUnmountContainer(ContainerPath));
    ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0));
    const HANDLE again = OpenRead(InMaps(L"MapInfo.txt"));
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    SfsClose(again);
}

} // namespace
} // namespace sfstest
