#include "routing/PageCache.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/MessageBox.h"
#include "routing/detail/PageExpansion.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kReadAttempts = 3;
constexpr DWORD kRetryMilliseconds = 1000;

} // namespace

PageCache::PageCache(std::uint32_t pageSize, bool expand, bool readOnly)
    : pageSize_(pageSize), expand_(expand), readOnly_(readOnly) {}

PageCache::~PageCache() {
    Clear();
}

void PageCache::Attach(std::unique_ptr<RouteDataStream> stream) {
    stream_ = std::move(stream);
    fileSize_ = 0;
    if (stream_) {
        stream_->Seek(0, RouteDataStream::kOriginEnd);
        fileSize_ = stream_->Tell();
    }
}

CachedPage* PageCache::Find(std::uint16_t number) const {
    for (CachedPage* page : buckets_[number & 255]) {
        if (page->number_ == number) {
            return page;
        }
    }
    return nullptr;
}

void PageCache::Insert(CachedPage& page) {
    auto& bucket = buckets_[page.number_ & 255];
    bucket.insert(bucket.begin(), &page);
}

void PageCache::RemoveFromBucket(CachedPage& page) {
    if (page.number_ == CachedPage::kUnused) {
        return;
    }
    auto& bucket = buckets_[page.number_ & 255];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), &page), bucket.end());
}

void PageCache::Evict(CachedPage& page) {
    if (!readOnly_) {
        WriteBack(page);
    }
    RemoveFromBucket(page);
    page.number_ = CachedPage::kUnused;
}

void PageCache::WriteBack(CachedPage& page) {
    MessageBoxW(nullptr, L"Save on disk", L"Error", MB_OK);
    if (!page.dirty_ || !stream_ || page.number_ == CachedPage::kUnused) {
        return;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(page.number_) * pageSize_;
    stream_->Seek(static_cast<std::int32_t>(offset), RouteDataStream::kOriginBegin);
    if (!stream_->Write(page.buffer_.get(), pageSize_)) {
        MessageBoxW(nullptr, L"Write error", L"Error", MB_OK);
    }
    page.dirty_ = false;
}

PageCache::PageList::iterator PageCache::LeastRecentUnpinned() {
    for (auto it = recency_.end(); it != recency_.begin();) {
        --it;
        if (!(*it)->IsPinned()) {
            return it;
        }
    }
    return recency_.end();
}

void PageCache::TrimToCapacity() {
    while (recency_.size() > capacity_) {
        auto victim = LeastRecentUnpinned();
        if (victim == recency_.end()) {
            return;
        }
        Evict(**victim);
        recency_.erase(victim);
    }
}

void PageCache::SetCapacityEvicting(std::uint16_t capacity) {
    capacity_ = capacity;
    TrimToCapacity();
}

void PageCache::Clear() {
    for (auto it = recency_.end(); it != recency_.begin();) {
        --it;
        if (!(*it)->IsPinned()) {
            Evict(**it);
            it = recency_.erase(it);
        }
    }
}

void PageCache::MoveToFront(CachedPage& page) {
    if (page.recency_ != recency_.begin()) {
        recency_.splice(recency_.begin(), recency_, page.recency_);
    }
}

std::vector<std::uint32_t> PageCache::RecencyOrder() const {
    std::vector<std::uint32_t> order;
    for (const auto& page : recency_) {
        order.push_back(page->number_);
    }
    return order;
}

std::shared_ptr<CachedPage> PageCache::GetPage(std::uint16_t number) {
    if (CachedPage* found = Find(number)) {
        MoveToFront(*found);
        return *found->recency_;
    }
    // Pages beyond the capacity that were pinned when they were taken go back first.
    TrimToCapacity();
    // A capacity of 0 still lets one page be used, recycled from then on.
    const std::size_t capacity = std::max<std::size_t>(capacity_, 1);
    CachedPage* page = nullptr;
    auto victim = recency_.end();
    if (recency_.size() >= capacity) {
        victim = LeastRecentUnpinned();
    }
    if (victim != recency_.end()) {
        Evict(**victim);
        page = victim->get();
        MoveToFront(*page);
    } else {
        // Room below the capacity, or every page pinned: a new page, made with its count in
        // one block.
        try {
            std::shared_ptr<CachedPage> fresh = std::make_shared<CachedPage>(0);
            fresh->Allocate(pageSize_);
            recency_.push_front(std::move(fresh));
            page = recency_.front().get();
            page->recency_ = recency_.begin();
        } catch (const std::bad_alloc&) {
            page = nullptr;
        }
        if (page == nullptr) {
            victim = LeastRecentUnpinned();
            if (victim == recency_.end()) {
                MessageBoxW(nullptr, L"No Memory", L"Error", MB_ICONERROR | MB_TOPMOST);
                return nullptr;
            }
            Evict(**victim);
            page = victim->get();
            MoveToFront(*page);
        }
    }
    page->number_ = number;
    Insert(*page);
    if (!ReadPage(*page, number)) {
        // The page holds nothing valid: it leaves its bucket and is the first to be reused.
        RemoveFromBucket(*page);
        page->number_ = CachedPage::kUnused;
        recency_.splice(recency_.end(), recency_, page->recency_);
        return nullptr;
    }
    return *page->recency_;
}

void PageCache::Wait(DWORD milliseconds) {
    if (retryWait_) {
        retryWait_(milliseconds);
        return;
    }
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (event != nullptr) {
        WaitForSingleObject(event, milliseconds);
        CloseHandle(event);
    }
}

bool PageCache::ReadPage(CachedPage& page, std::uint16_t number) {
    page.dirty_ = false;
    const std::uint64_t offset = static_cast<std::uint64_t>(number) * pageSize_;
    if (!stream_ || offset >= fileSize_ || offset > 0x7FFFFFFFu) {
        return false;
    }
    // The last page of a file may be shorter than a page: its missing tail reads as zeros.
    const std::uint32_t bytes = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(pageSize_, static_cast<std::uint64_t>(fileSize_) - offset));
    bool read = false;
    for (int attempt = 0; attempt < kReadAttempts && !read; ++attempt) {
        if (attempt > 0) {
            Wait(kRetryMilliseconds);
        }
        ++reads_;
        read = stream_->ReadAt(static_cast<std::uint32_t>(offset), page.buffer_.get(), bytes);
    }
    if (!read) {
        Wait(kRetryMilliseconds);
        MessageBoxW(nullptr, L"ERROR: Reading data failed", L"Routing", MB_ICONERROR | MB_TOPMOST);
        return false;
    }
    std::memset(page.buffer_.get() + bytes, 0, pageSize_ - bytes);
    if (expand_ && !ExpandPage(page.buffer_.get(), static_cast<std::uint32_t>(offset), pageSize_)) {
        return false;
    }
    return true;
}
