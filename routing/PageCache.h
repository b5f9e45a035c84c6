#pragma once
// Whole pages of a page file (or of its ".sep" companion) kept in memory up to a capacity:
// found through 256 hash buckets on the page number, recycled least recently used first,
// read with retries. Pinned pages are never recycled: a lookup that finds every page pinned
// takes a new page, and the surplus is given back once the pins are gone. Read-only caches
// (all route data) never write pages back.
//
// The cache takes no lock of its own: its page file serialises every call.

#include "platform/WinTypes.h"
#include "routing/CachedPage.h"
#include "routing/RouteDataStream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class PageCache {
public:
    // Waits between read attempts; the default waits 1000 ms on an event nobody signals.
    using RetryWait = std::function<void(DWORD milliseconds)>;

    PageCache(std::uint32_t pageSize, bool expand, bool readOnly);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Keeps the stream and takes the file size from it.
    void Attach(std::unique_ptr<RouteDataStream> stream);
    // The page, read in when needed; null when it lies beyond the end of the file, when it
    // cannot be read (after three attempts), when its stored form is damaged, or when no
    // page can be had at all.
    std::shared_ptr<CachedPage> GetPage(std::uint16_t number);
    // Evicts and deletes every unpinned page.
    void Clear();
    // Stores the capacity without evicting.
    void SetCapacity(std::uint16_t capacity) { capacity_ = capacity; }
    // Stores the capacity, then evicts unpinned pages from the least recently used end while
    // more pages are held than the capacity allows.
    void SetCapacityEvicting(std::uint16_t capacity);
    void SetRetryWait(RetryWait wait) { retryWait_ = std::move(wait); }

    std::uint16_t Capacity() const { return capacity_; }
    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(recency_.size()); }
    std::uint32_t FileSize() const { return fileSize_; }
    std::uint32_t PageSize() const { return pageSize_; }
    // How many page reads the cache has started: lookups served from memory add nothing.
    std::uint32_t ReadCount() const { return reads_; }
    // Page numbers held, most recently used first.
    std::vector<std::uint32_t> RecencyOrder() const;

private:
    using PageList = std::list<std::shared_ptr<CachedPage>>;

    CachedPage* Find(std::uint16_t number) const;
    void Insert(CachedPage& page);
    void RemoveFromBucket(CachedPage& page);
    void Evict(CachedPage& page);
    void WriteBack(CachedPage& page);
    bool ReadPage(CachedPage& page, std::uint16_t number);
    // The least recently used page that is not pinned, or the end of the list.
    PageList::iterator LeastRecentUnpinned();
    void TrimToCapacity();
    void MoveToFront(CachedPage& page);
    void Wait(DWORD milliseconds);

    std::uint32_t pageSize_;
    std::uint32_t fileSize_ = 0;
    std::uint16_t capacity_ = 0;
    std::array<std::vector<CachedPage*>, 256> buckets_;
    PageList recency_; // most recently used first; owns the pages
    std::unique_ptr<RouteDataStream> stream_;
    bool expand_;
    bool readOnly_;
    std::uint32_t reads_ = 0;
    RetryWait retryWait_;
};

// The two caches of a page file share one class: they differ only in what their pages hold.
using RecordPageCache = PageCache;
using SepPageCache = PageCache;
