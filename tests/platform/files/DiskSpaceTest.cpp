#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

TEST(DiskSpaceTest, TheVolumeGeometryComesFromTheHostFileSystem) {
    TempDeviceRoot root;
    root.MakeHostFolder(L"\\Storage Card");
    struct statvfs volume;
    ASSERT_EQ(statvfs(root.HostPath(L"\\Storage Card").c_str(), &volume), 0);
    const DWORD block = static_cast<DWORD>(volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize);
    for (const wchar_t* path : {L"\\Storage Card\\", L"\\Storage Card", L"\\STORAGE CARD\\"}) {
        DWORD perCluster = 0;
        DWORD perSector = 0;
        DWORD free = 0;
        DWORD total = 0;
        ASSERT_TRUE(GetDiskFreeSpaceW(path, &perCluster, &perSector, &free, &total));
        EXPECT_EQ(perCluster, 1u);
        EXPECT_EQ(perSector, block);
        EXPECT_GT(total, 0u);
        EXPECT_LE(free, total);
    }
    DWORD perSector = 0;
    EXPECT_TRUE(GetDiskFreeSpaceW(nullptr, nullptr, &perSector, nullptr, nullptr));
    EXPECT_EQ(perSector, block); // the root is on the same host volume here
}

TEST(DiskSpaceTest, AMissingFolderHasNoGeometry) {
    TempDeviceRoot root;
    DWORD perSector = 7;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(GetDiskFreeSpaceW(L"\\No Card\\Maps\\", nullptr, &perSector, nullptr, nullptr));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(perSector, 7u);
}

} // namespace
