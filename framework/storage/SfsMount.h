#pragma once
// Mounts container files for one module and unmounts what it mounted when destroyed.
// The mount point of a container is the folder that holds it, so the container's
// files appear as files of that folder. One container asked for by several SfsMount
// objects is mounted once and stays mounted until the last of them lets it go.
// Shared through vexo::RefCntPtr by the modules that use it; one thread at a time.

#include <map>
#include <string>

class SfsMount {
public:
    // Mounts the container when a path is given; a null path mounts nothing.
    explicit SfsMount(const wchar_t* containerPath = nullptr);
    ~SfsMount();
    SfsMount(const SfsMount&) = delete;
    SfsMount& operator=(const SfsMount&) = delete;

    // Mounts read-only under the container's folder; true when it is mounted.
    bool Mount(const wchar_t* containerPath);

    // An empty path asks whether this object holds any container; any other path
    // whether that container (in any case) is mounted in the process.
    bool IsMounted(const std::wstring& path) const;

    // Lets go of every container this object holds; true when all of them were let
    // go. One with open files stays held, so that a later call can try again.
    bool UnmountAll();
    // Lets go of one container this object holds; true when it was let go or was never
    // held. One with open files stays held.
    bool Unmount(const wchar_t* containerPath);

    // The mount point of the container mounted last.
    const std::wstring& MountPoint() const { return mountPoint_; }

private:
    std::map<std::wstring, std::wstring> held_; // upper-cased container path -> as given
    std::wstring mountPoint_;
};
