#pragma once
// Opening, sharing and releasing the data files of a block cache: one object per file
// name (compared case-insensitively), registered in the cache until it is released.
// creation, access and share are indexes into the file-stream tables:
// creation {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS}, access {read,
// write, read-write}, share {none, read, read-write, read-write-delete}.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"

#include <cstdint>

// A plain file mapped whole; creation and access are ignored (always open existing,
// read). Empty when the file cannot be opened and mapped.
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
