#pragma once
// Opening, sharing and releasing the data files of a block cache: one object per file
// name (compared case-insensitively), registered in the cache until it is released. Each
// open counts an opener of the registered file; CloseDataFileOpener drops one.
// creation, access and share are indexes into the file-stream tables:
// creation {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS}, access {read,
// write, read-write}, share {none, read, read-write, read-write-delete}.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"

#include <cstdint>

// A plain file read through a view of the file; creation and access are ignored (always open
// existing, read). Empty when the file cannot be opened and mapped.
void OpenMappedDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* name,
                        std::uint32_t creation, std::uint32_t access, std::uint32_t share,
                        std::uint32_t pageSize);

// A file inside a mounted container, read block by block (one page per block).
void OpenSfsDataFile(BlockCache& cache, DataFilePtr& out, const wchar_t* name,
                     std::uint32_t creation, std::uint32_t access, std::uint32_t share,
                     std::uint32_t pageSize);

// Removes the file's blocks from the pool and its entry from the registry; the file is
// closed unless one of its blocks was still held. False when the file was not
// registered or a block was held.
bool ReleaseDataFile(BlockCache& cache, const DataFilePtr& file);

// One opener is done with the file: the file stays registered and open for the other
// openers, and the last one releases it as ReleaseDataFile does. False when the file is
// not the registered one of its name, other openers remain, or a block was still held.
bool CloseDataFileOpener(BlockCache& cache, const DataFilePtr& file);
