#include "mapdata/index/VarKeyIterator.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/index/VarIndexFormat.h"

VarKeyIterator::VarKeyIterator(const DataPageRef& page, std::uint32_t position,
                               const ComparatorListPtr& list, const SearchKeyPtr& key)
    : page_(page), list_(list), key_(key) {
    std::uint32_t length = 0;
    if (RecordAt(page_.PageData(), page_.PageSize(), position, length)) {
        Take(position, length);
    } else {
        Reset();
    }
}

bool VarKeyIterator::RecordAt(const std::uint8_t* page, std::uint32_t pageSize,
                              std::uint32_t position, std::uint32_t& length) {
    using VarIndexFormat::kLengthSize;
    if (page == nullptr || position > pageSize || pageSize - position < kLengthSize) {
        return false;
    }
    const std::uint8_t* p = page + position;
    length = ReadLe32(p);
    return length != 0 && length <= pageSize - position - kLengthSize;
}

void VarKeyIterator::Take(std::uint32_t position, std::uint32_t length) {
    position_ = position;
    length_ = length;
    record_ = page_.PageData() + position + VarIndexFormat::kLengthSize;
}

void VarKeyIterator::Next() {
    if (!IsValid()) {
        return;
    }
    std::uint32_t length = 0;
    const std::uint32_t next = position_ + VarIndexFormat::kLengthSize + length_;
    if (RecordAt(page_.PageData(), page_.PageSize(), next, length)) {
        Take(next, length);
    } else {
        // The page's records have ended: the first record of the next page that has
        // one. The data file knows how many pages there are.
        for (;;) {
            page_.SeekPage(page_.PageNumber() + 1, false);
            if (page_.PageData() == nullptr) {
                Reset();
                return;
            }
            if (RecordAt(page_.PageData(), page_.PageSize(), 0, length)) {
                Take(0, length);
                break;
            }
        }
    }
    if (list_.IsEmpty() || key_.IsEmpty() ||
        list_->Compare(key_->bytes.data(), static_cast<std::uint32_t>(key_->bytes.size()), record_,
                       length_) != 0) {
        Reset();
    }
}

void VarKeyIterator::Reset() {
    page_.ReleasePage();
    record_ = nullptr;
    position_ = 0;
    length_ = 0;
    list_.release();
    key_.release();
}
