#pragma once
// The process-wide record of mounted containers. Each container is counted by the
// number of mounts that hold it, under its upper-cased path (the layer's identity of
// a container), and stays mounted until the last of them is released. Creating the
// registry sets the container layer up. All calls are serialised on its own lock,
// taken before the layer's.

#include <cstdint>
#include <string>

class SfsMountRegistry {
public:
    // Creates the registry on first use and sets the container layer up; false only
    // when that fails.
    static bool Instance();
    // Whether the registry exists, i.e. whether any mount was ever asked for.
    static bool Exists();

    // Mounts the container (once per process) and counts one more holder of it. A
    // failed mount records nothing.
    static bool Mount(const wchar_t* containerPath, const wchar_t* mountPoint, std::uint32_t access,
                      std::uint32_t share, std::uint32_t mode);
    // Drops one holder of the container; the last one unmounts it. False, with the
    // holder kept, while files of the container are open (SFS_ERR_ExistOpenFiles).
    static bool Release(const wchar_t* containerPath);
    // Releases one holder of every container mounted under the mount point.
    static bool Unmount(const wchar_t* mountPoint);

    // Whether the container path (in any case) is mounted through the registry.
    static bool IsRegistered(const wchar_t* containerPath);
    // How many holders the container has; 0 when it is not mounted.
    static std::uint32_t HolderCount(const wchar_t* containerPath);
};
