#pragma once
// A crossing record handed out by a page file: its bytes up to the end of their page, and,
// for a record of a paged file, a pin on the cache page that holds them. The bytes stay
// valid for as long as the reference lives, whatever lookups run meanwhile. Their expanded
// record size is worked out on first use and kept: the bytes never change while they are held.

#include "routing/CachedPage.h"
#include "routing/detail/RouteRecordFormat.h"

#include <cstdint>
#include <memory>

class RecordRef {
public:
    RecordRef() = default;
    // Bytes of a file held in memory: no page to pin.
    RecordRef(const std::uint8_t* data, std::uint32_t available)
        : data_(data), available_(available) {}
    RecordRef(std::shared_ptr<CachedPage> page, std::uint16_t offset)
        : data_(page->GetAt(offset)), available_(page->Size() - offset), page_(std::move(page)) {
        page_->Pin();
    }
    RecordRef(const RecordRef& other)
        : data_(other.data_), available_(other.available_), size_(other.size_), page_(other.page_) {
        if (page_) {
            page_->Pin();
        }
    }
    RecordRef(RecordRef&& other) noexcept
        : data_(other.data_), available_(other.available_), size_(other.size_),
          page_(std::move(other.page_)) {
        other.data_ = nullptr;
        other.available_ = 0;
        other.size_ = kUnmeasured;
    }
    RecordRef& operator=(RecordRef other) noexcept {
        Swap(other);
        return *this;
    }
    ~RecordRef() {
        if (page_) {
            page_->Unpin();
        }
    }

    // The record at another offset of the same cache page, as the page file would hand it
    // out; empty when this reference pins no page, its page is not that one, or no header
    // fits there. Spares a cache lookup for the neighbours a record's links lead to.
    RecordRef OnSamePage(std::uint32_t pageNumber, std::uint16_t offset,
                         std::uint32_t headerSize) const {
        std::uint32_t available = 0;
        return SamePageBytes(pageNumber, offset, headerSize, available) != nullptr
                   ? RecordRef(page_, offset)
                   : RecordRef();
    }
    // Stands on the record at another offset of the same cache page, as OnSamePage would
    // answer it, without touching the page's counts; false (and unchanged) when it cannot.
    bool MoveOnSamePage(std::uint32_t pageNumber, std::uint16_t offset, std::uint32_t headerSize) {
        std::uint32_t available = 0;
        const std::uint8_t* bytes = SamePageBytes(pageNumber, offset, headerSize, available);
        if (bytes == nullptr) {
            return false;
        }
        data_ = bytes;
        available_ = available;
        size_ = kUnmeasured;
        return true;
    }
    // Stands on the record at offset of the other reference's cache page, as OnSamePage on
    // that reference would answer it, changing pins only when the page changes; false (and
    // unchanged) when OnSamePage would answer none.
    bool MoveOnPageOf(const RecordRef& other, std::uint32_t pageNumber, std::uint16_t offset,
                      std::uint32_t headerSize) {
        std::uint32_t available = 0;
        const std::uint8_t* bytes = other.SamePageBytes(pageNumber, offset, headerSize, available);
        if (bytes == nullptr) {
            return false;
        }
        if (page_ != other.page_) {
            other.page_->Pin();
            if (page_) {
                page_->Unpin();
            }
            page_ = other.page_;
        }
        data_ = bytes;
        available_ = available;
        size_ = kUnmeasured;
        return true;
    }
    // The same, as bytes valid for as long as this reference lives; null when there are none.
    const std::uint8_t* SamePageBytes(std::uint32_t pageNumber, std::uint16_t offset,
                                      std::uint32_t headerSize, std::uint32_t& available) const {
        if (!page_ || page_->Number() != pageNumber ||
            static_cast<std::uint32_t>(offset) + headerSize > page_->Size()) {
            return nullptr;
        }
        available = page_->Size() - offset;
        return page_->GetAt(offset);
    }

    // For a record of a file held in memory (no page pinned), which lies at ownOffset of its
    // page: the bytes of the record at offset of the same page up to the page's end, as that
    // file hands them out (its pages lie whole in one block, and each record's bytes reach the
    // end of its page); null where no header fits there, or for a reference with a page or
    // without bytes.
    const std::uint8_t* InMemorySamePageBytes(std::uint16_t ownOffset, std::uint16_t offset,
                                              std::uint32_t headerSize,
                                              std::uint32_t& available) const {
        const std::uint32_t pageSize = static_cast<std::uint32_t>(ownOffset) + available_;
        if (page_ || data_ == nullptr ||
            static_cast<std::uint32_t>(offset) + headerSize > pageSize) {
            return nullptr;
        }
        available = pageSize - offset;
        return data_ - ownOffset + offset;
    }

    static constexpr std::uint32_t kNoPage = 0xFFFFFFFF;
    // The number of the cache page the reference pins; kNoPage without one.
    std::uint32_t PageNumber() const { return page_ ? page_->Number() : kNoPage; }

    explicit operator bool() const { return data_ != nullptr; }
    const std::uint8_t* Data() const { return data_; }
    // Bytes from the record's start to the end of its page.
    std::uint32_t Available() const { return available_; }
    // The size of the expanded record, 0 when it does not lie whole within its page (or there
    // is none).
    std::uint32_t Size() const {
        if (size_ == kUnmeasured) {
            size_ = data_ != nullptr ? RouteRecordFormat::ExpandedRecordSize(data_, available_) : 0;
        }
        return size_;
    }

private:
    void Swap(RecordRef& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(available_, other.available_);
        std::swap(size_, other.size_);
        page_.swap(other.page_);
    }

    static constexpr std::uint32_t kUnmeasured = 0xFFFFFFFF;

    const std::uint8_t* data_ = nullptr;
    std::uint32_t available_ = 0;
    mutable std::uint32_t size_ = kUnmeasured;
    std::shared_ptr<CachedPage> page_;
};
