#include "mapdata/index/RecordIterator.h"

#include <utility>

RecordIterator::RecordIterator(const DataFilePtr& file, std::uint32_t firstPage,
                               std::uint32_t recordSize, std::uint32_t recordsPerPage,
                               std::uint32_t current, std::uint32_t end,
                               const ComparatorListPtr& keyHolder)
    : RecordIterator(DataPageRef(file), firstPage, recordSize, recordsPerPage, current, end,
                     keyHolder) {}

RecordIterator::RecordIterator(const DataPageRef& page, std::uint32_t firstPage,
                               std::uint32_t recordSize, std::uint32_t recordsPerPage,
                               std::uint32_t current, std::uint32_t end,
                               const ComparatorListPtr& keyHolder)
    : DataPageRef(page), recordSize_(recordSize), current_(current), end_(end),
      recordsPerPage_(recordsPerPage), keyHolder_(keyHolder) {
    Seat(firstPage);
}

RecordIterator::RecordIterator(DataPageRef&& page, std::uint32_t firstPage,
                               std::uint32_t recordSize, std::uint32_t recordsPerPage,
                               std::uint32_t current, std::uint32_t end,
                               const ComparatorListPtr& keyHolder)
    : DataPageRef(std::move(page)), recordSize_(recordSize), current_(current), end_(end),
      recordsPerPage_(recordsPerPage), keyHolder_(keyHolder) {
    Seat(firstPage);
}

void RecordIterator::Seat(std::uint32_t firstPage) {
    if (recordsPerPage_ == 0 || recordSize_ == 0 || current_ > end_) {
        Reset();
        return;
    }
    SeekPage(firstPage + current_ / recordsPerPage_, false);
    if (PageData() == nullptr) {
        Reset();
        return;
    }
    record_ = PageData() + std::uint64_t(current_ % recordsPerPage_) * recordSize_;
}

void RecordIterator::Reset() {
    ReleasePage();
    record_ = nullptr;
    recordSize_ = 0;
    keyHolder_.release();
}

void RecordIterator::Next() {
    if (!IsValid())
        return;
    if (current_ == end_) {
        Reset();
        return;
    }
    ++current_;
    if (current_ % recordsPerPage_ != 0) {
        record_ += recordSize_;
        return;
    }
    SeekPage(PageNumber() + 1, false);
    record_ = PageData();
    if (record_ == nullptr)
        recordSize_ = 0;
}
