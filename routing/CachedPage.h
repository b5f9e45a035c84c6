#pragma once
// One page of a page cache: its number, its bytes and its place in the cache's lists. A
// page is pinned while records handed out from it are in use; the cache never recycles a
// pinned page, so pointers into it stay valid. Holders share the page with the cache, so a
// pinned page outlives even its cache.

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

class CachedPage {
public:
    static constexpr std::uint32_t kUnused = 0xFFFFFFFF;

    // A page of zeros; a page of size 0 holds no buffer.
    explicit CachedPage(std::uint32_t pageSize)
        : buffer_(pageSize != 0 ? std::make_unique<std::uint8_t[]>(pageSize) : nullptr),
          size_(pageSize) {}
    CachedPage(const CachedPage&) = delete;
    CachedPage& operator=(const CachedPage&) = delete;

    // The page number, kUnused while the page holds no valid page.
    std::uint32_t Number() const { return number_; }
    std::uint32_t Size() const { return size_; }
    const std::uint8_t* GetAt(std::uint16_t offset) const { return buffer_.get() + offset; }
    // Marks the page dirty; a read-only cache never writes it back.
    std::uint8_t* GetAtForWrite(std::uint16_t offset) {
        dirty_ = true;
        return buffer_.get() + offset;
    }
    bool IsDirty() const { return dirty_; }

    void Pin() { pins_.fetch_add(1, std::memory_order_relaxed); }
    void Unpin() { pins_.fetch_sub(1, std::memory_order_release); }
    bool IsPinned() const { return pins_.load(std::memory_order_acquire) != 0; }

private:
    friend class PageCache;

    std::uint32_t number_ = kUnused;
    // Takes a buffer of the size whose bytes are left as they come: a page is read whole
    // before it is used. Throws std::bad_alloc.
    void Allocate(std::uint32_t pageSize) {
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(pageSize);
        size_ = pageSize;
    }

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint32_t size_;
    bool dirty_ = false;
    std::atomic<std::uint32_t> pins_{0};
    std::list<std::shared_ptr<CachedPage>>::iterator recency_;
};
