#include "framework/storage/SfsMount.h"

#include "framework/storage/ListContainerFiles.h"
#include "framework/storage/SfsMountRegistry.h"
#include "platform/kernel/Kernel.h"
#include "tests/framework/storage/SfsFixture.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/FreshProcess.h"

#include <memory>
#include <vector>

namespace sfstest {
namespace {

class SfsMountTest : public ::testing::Test {
protected:
    void Container(const std::wstring& path, const std::wstring& fileName, std::uint8_t content) {
        SfsContainerWriter w;
        w.Add(fileName, Bytes{content});
        root.WriteHostFile(path, w.Build().bytes);
    }

    TempDeviceRoot root;
};

// The content of a one-byte file, or -1 when it cannot be opened.
int ReadByte(const std::wstring& path) {
    const HANDLE h = OpenRead(path);
    if (h == INVALID_HANDLE_VALUE) {
        return -1;
    }
    std::uint8_t byte = 0;
    std::uint32_t got = 0;
    SfsRead(h, &byte, 1, &got, nullptr);
    SfsClose(h);
    return got == 1 ? byte : -1;
}

RUVATO_THREADED_SUITE(SfsMountTest);

TEST_F(SfsMountTest, ANullPathSetsUpTheLayerAndMountsNothing) {
    // The registry is the process's: whether it exists before the first mount object is
    // seen in a fresh run only.
    EXPECT_IN_FRESH_PROCESS([] {
        if (SfsMountRegistry::Exists()) {
            return 1;
        }
        SfsMount first(nullptr);
        return SfsMountRegistry::Exists() ? 0 : 2;
    });
    SfsMount mount(nullptr);
    EXPECT_TRUE(SfsMountRegistry::Exists());
    EXPECT_FALSE(mount.IsMounted(L""));
    EXPECT_TRUE(mount.UnmountAll());
    EXPECT_FALSE(mount.Mount(nullptr));
}

TEST_F(SfsMountTest, TheContainersFolderIsItsMountPoint) {
    Container(L"\\A\\B\\c.sfs", L"inside.txt", 'i');
    SfsMount mount(L"\\A\\B\\c.sfs");
    EXPECT_EQ(mount.MountPoint(), L"\\A\\B");
    EXPECT_TRUE(mount.IsMounted(L""));
    EXPECT_TRUE(mount.IsMounted(L"\\A\\B\\c.sfs"));
    // One container in two spellings is one container.
    EXPECT_TRUE(mount.IsMounted(L"\\a\\b\\C.SFS"));
    EXPECT_FALSE(mount.IsMounted(L"\\A\\B\\d.sfs"));
    EXPECT_EQ(ReadByte(L"\\A\\B\\inside.txt"), 'i');
    EXPECT_TRUE(mount.UnmountAll());
    EXPECT_FALSE(mount.IsMounted(L""));
    EXPECT_EQ(ReadByte(L"\\A\\B\\inside.txt"), -1);
}

TEST_F(SfsMountTest, APathWithoutSeparatorIsItsOwnMountPoint) {
    Container(L"\\c.sfs", L"x.txt", 'x');
    root.WriteHostFile(L"\\c.sfs.txt", std::string("unused"));
    SfsMount mount(L"c.sfs");
    EXPECT_EQ(mount.MountPoint(), L"c.sfs");
}

TEST_F(SfsMountTest, SharedContainersStayMountedUntilTheLastHolderLetsGo) {
    Container(L"\\Maps\\map.sfs", L"f.txt", 'f');
    auto first = std::make_unique<SfsMount>(L"\\Maps\\map.sfs");
    auto second = std::make_unique<SfsMount>(L"\\MAPS\\Map.Sfs");
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\maps\\map.sfs"), 2u);
    // Mounting again through the same object adds no holder.
    EXPECT_TRUE(first->Mount(L"\\Maps\\map.sfs"));
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\maps\\map.sfs"), 2u);

    first.reset();
    EXPECT_EQ(ReadByte(L"\\Maps\\f.txt"), 'f') << "the second holder keeps it mounted";
    EXPECT_TRUE(second->IsMounted(L"\\Maps\\map.sfs"));
    second.reset();
    EXPECT_EQ(ReadByte(L"\\Maps\\f.txt"), -1);
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\maps\\map.sfs"), 0u);
}

TEST_F(SfsMountTest, TwoContainersOfOneFolderAreLetGoOneByOne) {
    Container(L"\\Data\\one.sfs", L"one.txt", '1');
    Container(L"\\Data\\two.sfs", L"two.txt", '2');
    SfsMount one(L"\\Data\\one.sfs");
    {
        SfsMount both(L"\\Data\\one.sfs");
        ASSERT_TRUE(both.Mount(L"\\Data\\two.sfs"));
        EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), '1');
        EXPECT_EQ(ReadByte(L"\\Data\\two.txt"), '2');
    }
    // `both` let go of both containers; one.sfs is still held by `one`.
    EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), '1');
    EXPECT_EQ(ReadByte(L"\\Data\\two.txt"), -1);
    EXPECT_FALSE(one.IsMounted(L"\\Data\\two.sfs"));
}

TEST_F(SfsMountTest, OpenFilesKeepTheirContainerHeld) {
    Container(L"\\Maps\\map.sfs", L"f.txt", 'f');
    SfsMount mount(L"\\Maps\\map.sfs");
    const HANDLE h = OpenRead(L"\\Maps\\f.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ClearError();
    EXPECT_FALSE(mount.UnmountAll());
    EXPECT_EQ(LastSfsError(), SFS_ERR_ExistOpenFiles);
    EXPECT_TRUE(mount.IsMounted(L""));
    EXPECT_TRUE(SfsClose(h));
    EXPECT_TRUE(mount.UnmountAll());
    EXPECT_FALSE(mount.IsMounted(L""));
}

TEST_F(SfsMountTest, UnmountLetsGoOfOneContainerOnly) {
    Container(L"\\Data\\one.sfs", L"one.txt", '1');
    Container(L"\\Data\\two.sfs", L"two.txt", '2');
    SfsMount mount(L"\\Data\\one.sfs");
    ASSERT_TRUE(mount.Mount(L"\\Data\\two.sfs"));
    const HANDLE open = OpenRead(L"\\Data\\two.txt");
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(mount.Unmount(L"\\data\\TWO.sfs")) << "a file of it is open";
    EXPECT_TRUE(SfsClose(open));
    EXPECT_TRUE(mount.Unmount(L"\\data\\TWO.sfs"));
    EXPECT_EQ(ReadByte(L"\\Data\\two.txt"), -1);
    EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), '1');
    EXPECT_TRUE(mount.Unmount(L"\\Data\\two.sfs")) << "no longer held";
    EXPECT_TRUE(mount.Unmount(nullptr));
    EXPECT_TRUE(mount.IsMounted(L""));
}

TEST_F(SfsMountTest, FailedMountsAreNotRecorded) {
    root.WriteHostFile(L"\\Maps\\bad.sfs", std::string("not a container"));
    SfsMount mount(nullptr);
    ClearError();
    EXPECT_FALSE(mount.Mount(L"\\Maps\\bad.sfs"));
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadHeader);
    EXPECT_FALSE(mount.IsMounted(L""));
    EXPECT_FALSE(mount.IsMounted(L"\\Maps\\bad.sfs"));
    EXPECT_FALSE(mount.Mount(L"\\Maps\\missing.sfs"));
    EXPECT_EQ(LastSfsError(), SFS_ERR_FileNotFound);
}

TEST_F(SfsMountTest, RegistryUnmountByFolder) {
    Container(L"\\Data\\one.sfs", L"one.txt", '1');
    Container(L"\\Data\\two.sfs", L"two.txt", '2');
    ASSERT_TRUE(
        SfsMountRegistry::Mount(L"\\Data\\one.sfs", L"\\Data", GENERIC_READ, FILE_SHARE_READ, 0));
    ASSERT_TRUE(
        SfsMountRegistry::Mount(L"\\Data\\two.sfs", L"\\Data", GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_TRUE(SfsMountRegistry::Unmount(L"\\data"));
    EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), -1);
    EXPECT_EQ(ReadByte(L"\\Data\\two.txt"), -1);
    EXPECT_FALSE(SfsMountRegistry::Unmount(L"\\Data"));
}

TEST_F(SfsMountTest, RegistryUnmountByFolderLetsGoOfOneHolderOnly) {
    // Another holder of the container keeps it mounted: its files do not vanish under it.
    Container(L"\\Data\\one.sfs", L"one.txt", '1');
    SfsMount holder(L"\\Data\\one.sfs");
    ASSERT_TRUE(
        SfsMountRegistry::Mount(L"\\Data\\one.sfs", L"\\Data", GENERIC_READ, FILE_SHARE_READ, 0));
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\Data\\one.sfs"), 2u);
    EXPECT_TRUE(SfsMountRegistry::Unmount(L"\\DATA\\"));
    EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), '1');
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\Data\\one.sfs"), 1u);
    EXPECT_TRUE(holder.UnmountAll());
    EXPECT_EQ(ReadByte(L"\\Data\\one.txt"), -1);
}

TEST_F(SfsMountTest, UnmountAllFailsWhenAnyContainerStaysMounted) {
    // The container that cannot be let go comes first: a later success must not hide it.
    Container(L"\\Data\\a.sfs", L"a.txt", 'a');
    Container(L"\\Data\\b.sfs", L"b.txt", 'b');
    SfsMount mount(L"\\Data\\a.sfs");
    ASSERT_TRUE(mount.Mount(L"\\Data\\b.sfs"));
    const HANDLE h = OpenRead(L"\\Data\\a.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(mount.UnmountAll());
    EXPECT_EQ(ReadByte(L"\\Data\\b.txt"), -1);
    EXPECT_TRUE(mount.IsMounted(L"\\Data\\a.sfs"));
    EXPECT_TRUE(SfsClose(h));
    EXPECT_TRUE(mount.UnmountAll());
    EXPECT_FALSE(mount.IsMounted(L""));
}

TEST_F(SfsMountTest, ListContainerFilesGivesWideNames) {
    SfsContainerWriter w;
    w.Add(L"Level0\\Streets.rid", Bytes{1});
    w.Add(L"MapInfo.txt", Bytes{2});
    const auto image = w.Build();
    root.WriteHostFile(L"\\Maps\\map.sfs", image.bytes);
    std::vector<std::wstring> names;
    EXPECT_FALSE(ListContainerFiles(L"\\Maps\\map.sfs", names));
    SfsMount mount(L"\\Maps\\map.sfs");
    ASSERT_TRUE(ListContainerFiles(L"\\Maps\\map.sfs", names));
    EXPECT_EQ(names, image.layout.names);
}

TEST_F(SfsMountTest, ThreadsMountAndReleaseOneContainerTogether) {
    Container(L"\\Maps\\map.sfs", L"f.txt", 'f');
    SfsMount keeper(L"\\Maps\\map.sfs");
    struct Work {
        HANDLE done = nullptr;
        int failures = 0;
    };
    constexpr int Threads = 4;
    Work work[Threads];
    auto body = [](LPVOID p) -> DWORD {
        auto* w = static_cast<Work*>(p);
        for (int i = 0; i < 50; ++i) {
            SfsMount mount(L"\\Maps\\map.sfs");
            if (!mount.IsMounted(L"") || ReadByte(L"\\Maps\\f.txt") != 'f' || !mount.UnmountAll()) {
                ++w->failures;
            }
        }
        return 0;
    };
    for (auto& w : work) {
        DWORD id = 0;
        w.done = CreateThread(nullptr, 0, body, &w, 0, &id);
        ASSERT_NE(w.done, nullptr);
    }
    for (auto& w : work) {
        ASSERT_EQ(WaitForSingleObject(w.done, 60000), WAIT_OBJECT_0);
        CloseHandle(w.done);
        EXPECT_EQ(w.failures, 0);
    }
    EXPECT_EQ(SfsMountRegistry::HolderCount(L"\\Maps\\map.sfs"), 1u);
}

} // namespace
} // namespace sfstest
