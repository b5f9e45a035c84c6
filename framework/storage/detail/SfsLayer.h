#pragma once
// The process-wide state of the container layer and the steps its calls share. Every
// member is used under `lock` only (see SfsLock).

#include "framework/storage/detail/SfsCacheList.h"
#include "framework/storage/detail/SfsRecords.h"
#include "platform/kernel/Kernel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Moves the file position of a Win32 file to an absolute 32-bit offset.
bool SfsSeekFile(HANDLE file, std::uint32_t offset);

// The sector size of the volume that holds the container, from the platform: the volume
// is the path's first folder ("\Storage Card\"), or the root for a file in the root.
// 0 when the platform does not know it.
std::uint32_t SfsVolumeSectorSize(const std::wstring& containerPath);

class SfsLayer {
public:
    // Created on first use, never destroyed.
    static SfsLayer& Get();

    CRITICAL_SECTION lock;
    bool initialised = false;
    std::vector<SfsContainer*> containers; // the most recently mounted first
    std::unordered_set<SfsOpenFile*> openFiles;
    // Files left open by a forced unmount: refused by every call but SfsClose.
    std::unordered_set<SfsOpenFile*> orphanedFiles;
    std::unordered_set<SfsPlainFile*> plainFiles;
    // The sector size of the volume that holds a container (0 when unknown); the
    // platform's answer unless a test puts another source in.
    using SectorSizeSource = std::uint32_t (*)(const std::wstring& containerPath);
    SectorSizeSource sectorSizeOf;
    SfsCacheList blockCache;
    SfsCacheList pageCache;
    std::unique_ptr<std::uint8_t[]> scratch; // stored input of compressed blocks
    std::vector<std::uint8_t> sectorBuffer;  // one sector of read modes 1 and 2

    // The container mounted under a prefix of the path that holds the rest of it.
    bool FindEntry(const wchar_t* path, SfsContainer*& container, std::uint32_t& index) const;
    SfsContainer* FindByPath(const std::wstring& upperPath) const;
    bool HasOpenFiles(const SfsContainer* container) const;

    // A cache slot holding the decoded block, or null after reporting the failure.
    SfsCacheSlot* LoadBlock(SfsContainer* container, std::uint32_t block);
    // Writes a raw block back to its stored place.
    bool WriteBlock(SfsContainer* container, std::uint32_t block, const std::uint8_t* data);
    // Reads stored bytes of the container file; false after reporting the failure.
    bool ReadStored(SfsContainer* container, std::uint32_t offset, std::uint32_t size,
                    std::uint8_t* destination);
    // Read mode 1: whole sectors through the sector buffer. False when a sector cannot be
    // read or the file ends before the wanted bytes.
    bool ReadSectors(SfsContainer* container, std::uint32_t offset, std::uint32_t size,
                     std::uint8_t* destination);
    // Read mode 2: pages of the page cache, each filled by a mode-1 read; mode 1 when the
    // page cache is empty.
    bool ReadPages(SfsContainer* container, std::uint32_t offset, std::uint32_t size,
                   std::uint8_t* destination);

    // Takes the container out of the list, closes its file and frees it.
    void Unmount(SfsContainer* container);

private:
    SfsLayer();
};
