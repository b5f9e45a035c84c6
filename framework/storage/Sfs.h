#pragma once
// The SFS container layer: containers mounted under a folder path serve the files
// inside them through calls shaped like the Win32 file calls; a path that no mounted
// container holds is opened as a plain file. All calls are serialised on one lock.
// Failures are reported into the calling thread's module error record (module 15)
// with the negative SFS_ERR_* codes of SfsErrors.h.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Sets the layer up once (lock, caches of 8 blocks); later calls answer true at once.
bool SfsInit();

// `which` 1 sizes the block cache (at least one block), 0 the page cache; in bytes.
void SfsSetCacheSize(std::uint32_t which, std::int32_t bytes);

// Mounts a container file under a mount point (upper-cased, ending in "\" unless
// empty). A container path mounted already answers true and changes nothing. The
// container is checked whole: header, directory and block table. `mode` bits 0-1 choose
// how stored blocks are read: 0 positioned reads, 1 whole sectors of the volume, 2 pages
// of the page cache (as 1 while the page cache is empty), 3 a mapped view. Modes 1 and 2
// fall back to 0 when the volume's sector size is not known, and every mode to 0 for a
// container mounted for writing; mode 3 to 0 when the file cannot be mapped.
bool SfsMountContainer(const wchar_t* containerPath, const wchar_t* mountPoint,
                       std::uint32_t access, std::uint32_t share, std::uint32_t mode);

// Unmounts the container mounted last under this mount point; refused while files of
// it are open.
bool SfsUnmount(const wchar_t* mountPoint);

// Unmounts the container with this path, as SfsUnmount does (refused while files of it
// are open). Serves callers that mount several containers under one folder.
bool SfsUnmountByPath(const wchar_t* containerPath);

// Forced unmount: files still open in the container stay invalid handles; reads and
// seeks on them fail with SFS_ERR_BadHandle, and SfsClose frees them.
bool SfsUnmountContainer(const wchar_t* containerPath);

// Validates a container header without mounting.
bool SfsCheckContainer(const wchar_t* path);

// Opens a file inside a mounted container, else a plain file with the arguments
// unchanged. Answers INVALID_HANDLE_VALUE on failure.
HANDLE SfsOpen(const wchar_t* path, std::uint32_t access, std::uint32_t share, void* security,
               std::uint32_t creation, std::uint32_t flags, void* templateFile);
bool SfsRead(HANDLE handle, void* buffer, std::uint32_t count, std::uint32_t* bytesRead,
             void* overlapped);
// Files inside containers never grow; only blocks stored raw can be written.
bool SfsWrite(HANDLE handle, const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten,
              void* overlapped);
// Origin 0 begin, 1 current, 2 end. Answers the new position, 0xFFFFFFFF on failure.
std::uint32_t SfsSeek(HANDLE handle, std::int32_t distance, std::int32_t* distanceHigh,
                      std::uint32_t origin);
bool SfsClose(HANDLE handle);

// Every name stored in one mounted container, in directory order. The caller frees
// each string and the array with free().
bool SfsListNames(const wchar_t* containerPath, char*** names, std::int32_t* count);

// One directory entry of a mounted container, for tools that look into containers.
struct SfsEntryInfo {
    std::string name;             // from the entry's name record
    std::uint32_t size = 0;       // declared size; mounting checked it against the data space
    std::uint32_t attributes = 0; // 0x10 folder, 0x01 read-only
};

// Every entry of one mounted container in directory order. Only the name records are
// read, never the files' data.
bool SfsListEntries(const wchar_t* containerPath, std::vector<SfsEntryInfo>& entries);

// Opens directory entry `index` of one mounted container, with the open rules of SfsOpen.
// The directory names the file itself, so no name is looked up and a plain file is never
// opened in its place.
HANDLE SfsOpenEntry(const wchar_t* containerPath, std::uint32_t index, std::uint32_t access,
                    std::uint32_t share);
