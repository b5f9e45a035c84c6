// Volume geometry of GetDiskFreeSpaceW, from the host file system.

#include "platform/files/Files.h"
#include "platform/files/detail/DevicePath.h"
#include "platform/files/detail/HostErrors.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>

namespace {

DWORD Capped(std::uint64_t value) {
    return static_cast<DWORD>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

} // namespace

BOOL GetDiskFreeSpaceW(LPCWSTR rootPathName, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD numberOfFreeClusters, LPDWORD totalNumberOfClusters) {
    const platform::ResolvedPath path =
        platform::ResolvePath(rootPathName != nullptr && *rootPathName != 0 ? rootPathName : L"\\");
    if (path.empty || !path.parentExists)
        return platform::Fail(ERROR_PATH_NOT_FOUND);
    struct statvfs volume;
    if (::statvfs(path.host.c_str(), &volume) != 0)
        return platform::FailFromErrno();
    const std::uint64_t block = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    if (sectorsPerCluster != nullptr)
        *sectorsPerCluster = 1;
    if (bytesPerSector != nullptr)
        *bytesPerSector = Capped(block);
    if (numberOfFreeClusters != nullptr)
        *numberOfFreeClusters = Capped(volume.f_bavail);
    if (totalNumberOfClusters != nullptr)
        *totalNumberOfClusters = Capped(volume.f_blocks);
    return TRUE;
}
