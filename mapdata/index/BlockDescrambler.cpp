#include "mapdata/index/detail/BlockDescrambler.h"

#include "mapdata/cache/IDataFile.h"
#include "mapdata/index/ScrambleBuffer.h"

void BlockDescrambler::OnLoad(std::uint8_t* data, IDataFile* file, std::uint32_t index) {
    if (pageSize_ == 0 || data == nullptr)
        return;
    std::uint32_t pagesInBlock = file->GetSize() / pageSize_;
    std::uint32_t pageCount = file->GetBlockCount();
    std::uint64_t firstPage = std::uint64_t(index) * pagesInBlock;
    for (std::uint32_t i = 0; i < pagesInBlock; ++i) {
        std::uint64_t page = firstPage + i;
        if (page >= pageCount)
            break;
        ScrambleBuffer(data + std::uint64_t(i) * pageSize_, pageSize_,
                       IndexScramble::PageSeed(static_cast<std::uint32_t>(page)));
    }
}
