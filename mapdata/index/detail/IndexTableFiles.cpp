#include "mapdata/index/detail/IndexTableFiles.h"

#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/index/IndexErrors.h"
#include "mapdata/index/ScrambleBuffer.h"

#include <new>
#include <utility>
#include <vector>

namespace IndexTableFiles {

bool ReadPageKeys(TableStream& stream, std::uint32_t pageSize, std::uint32_t pageCount,
                  std::uint32_t pageKeySize, bool scrambled, PageKeyTable& out) {
    // The page key table must lie inside the file.
    const std::uint64_t tableOffset = (std::uint64_t(pageCount) + 1) * pageSize;
    const std::uint64_t tableSize = std::uint64_t(pageCount) * pageKeySize;
    if (tableOffset + tableSize > stream.Size() ||
        stream.Seek(static_cast<std::uint32_t>(tableOffset)) != tableOffset) {
        return IndexError::Report(IndexError::kPageKeyTable, ErrorSeverity::Error);
    }
    std::vector<std::uint8_t> table;
    try {
        table.resize(static_cast<std::size_t>(tableSize));
    } catch (const std::bad_alloc&) {
        return IndexError::Report(IndexError::kNoMemory, ErrorSeverity::Error);
    }
    if (stream.Read(table.data(), static_cast<std::uint32_t>(tableSize)) != tableSize) {
        return IndexError::Report(IndexError::kPageKeyTable, ErrorSeverity::Error);
    }
    if (scrambled) {
        ScrambleBuffer(table.data(), table.size(), IndexScramble::kPageKeyTableSeed);
    }
    out = PageKeyTable(std::move(table), pageKeySize, pageCount);
    return true;
}

void FitBudget(BlockCache& cache, std::uint32_t pageSize) {
    if (pageSize / 1024 > cache.Pool().getBudget() / 1024) {
        cache.setBudgetKB(pageSize / 1024);
    }
}

bool OpenDataFile(BlockCache& cache, DataFilePtr& file, const wchar_t* path, bool inContainer,
                  std::uint32_t pageSize, std::uint32_t pageCount) {
    if (inContainer) {
        OpenSfsDataFile(cache, file, path, kCreationOpenExisting, kAccessRead, kShareRead,
                        pageSize);
    } else {
        OpenMappedDataFile(cache, file, path, kCreationOpenExisting, kAccessRead, kShareRead,
                           pageSize);
    }
    if (file.IsEmpty()) {
        return IndexError::Report(IndexError::kNoDataFile, ErrorSeverity::Warning);
    }
    file->SetBlockCount(pageCount + 1);
    return true;
}

} // namespace IndexTableFiles
