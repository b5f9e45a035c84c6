#pragma once
// A cursor over a cached data file in 8-byte units: it keeps the page under it in the
// block cache and stands nowhere (null data) past the end of the file.

#include "mapdata/cache/DataPageRef.h"

#include <cstdint>

class DataFileCursor {
public:
    static constexpr std::uint32_t kUnitsPerPage = 1024; // 8192-byte pages of 8-byte units

    explicit DataFileCursor(const DataFilePtr& file) : page_(file) {}

    DataFileCursor& SeekTo(std::uint32_t page) {
        page_.SeekPage(page, false);
        return *this;
    }
    // The page of the position, and the unit of the position in it.
    void SeekPosition(std::uint32_t position) {
        SeekTo(position / kUnitsPerPage);
        index_ = position % kUnitsPerPage;
    }
    // Moves n units on from the position, across page ends: the remainder of a page is
    // carried as the unit index.
    void AdvanceFraction(std::uint32_t n) {
        const std::uint64_t t =
            std::uint64_t{page_.PageNumber()} * kUnitsPerPage + std::uint64_t{index_} + n;
        const std::uint64_t page = t / kUnitsPerPage;
        SeekTo(page < DataPageRef::kNoPage ? static_cast<std::uint32_t>(page)
                                           : DataPageRef::kNoPage - 1);
        index_ = static_cast<std::uint32_t>(t % kUnitsPerPage);
    }
    void Release() { page_.DropPage(); }

    // The unit at the position, null when the cursor stands nowhere.
    const std::uint8_t* Unit() const {
        return page_.PageData() != nullptr ? page_.PageData() + std::size_t{index_} * 8 : nullptr;
    }
    std::uint8_t* PageData() const { return page_.PageData(); }
    std::uint32_t Index() const { return index_; }

private:
    DataPageRef page_;
    std::uint32_t index_ = 0;
};
