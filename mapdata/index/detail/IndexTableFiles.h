#pragma once

// The steps that the openers of the fixed-size and the variable-size index files share:
// the page key table after the data pages, the cache budget and the data file.

#include "mapdata/cache/BlockCache.h"
#include "mapdata/cache/IDataFile.h"
#include "mapdata/index/TableStream.h"
#include "mapdata/index/detail/PageKeyTable.h"

#include <cstdint>

namespace IndexTableFiles {

// Access, share and creation of the data file behind an index: open existing, read,
// sharing reads.
constexpr std::uint32_t kCreationOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

// Reads the page key table that follows the header page and the pageCount data pages:
// pageCount keys of pageKeySize bytes, descrambled when the file is scrambled. Reports
// IndexError::kPageKeyTable when the table does not lie whole inside the file.
bool ReadPageKeys(TableStream& stream, std::uint32_t pageSize, std::uint32_t pageCount,
                  std::uint32_t pageKeySize, bool scrambled, PageKeyTable& out);

// Raises the cache's budget so that it holds at least one page of the file.
void FitBudget(BlockCache& cache, std::uint32_t pageSize);

// Opens the data file behind an index (existing, read, sharing reads): inside a mounted
// container or mapped. A truncated file keeps only the pages it really holds. Reports
// IndexError::kNoDataFile when the file cannot be opened.
bool OpenDataFile(BlockCache& cache, DataFilePtr& file, const wchar_t* path, bool inContainer,
                  std::uint32_t pageSize, std::uint32_t pageCount);

} // namespace IndexTableFiles
