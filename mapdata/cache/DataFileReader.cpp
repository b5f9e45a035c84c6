#include "mapdata/cache/DataFileReader.h"

bool DataFileReader::SeekRecord(std::uint32_t offset) {
    if (offset == kNoRecord) {
        SeekPage(0, false);
        offset_ = 0;
        return false;
    }
    std::uint32_t pageSize = PageSize();
    if (pageSize == 0)
        return false;
    SeekPage(offset / pageSize, false);
    offset_ = offset % pageSize;
    if (!HasBlock() || PageData() == nullptr || offset_ + 2 > pageSize)
        return false;
    const std::uint8_t* p = PageData() + offset_;
    return (p[0] | (p[1] << 8)) != 0;
}

std::uint32_t DataFileReader::GetOffset() const {
    std::uint32_t page = PageNumber();
    if (page == kNoPage)
        return kNoRecord;
    std::uint64_t offset = std::uint64_t(page) * PageSize() + offset_;
    return offset == 0 || offset > 0xFFFFFFFFu ? kNoRecord : static_cast<std::uint32_t>(offset);
}

const std::uint8_t* DataFileReader::Data() const {
    return PageData() != nullptr ? PageData() + offset_ : nullptr;
}

std::uint32_t DataFileReader::BytesLeftInPage() const {
    return PageData() != nullptr && offset_ < PageSize() ? PageSize() - offset_ : 0;
}
