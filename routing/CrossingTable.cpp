#include "routing/CrossingTable.h"

#include <mutex>
#include <new>

namespace {

// Pages of all tables of all searches are allocated and freed under one lock.
std::mutex& AllocationLock() {
    static std::mutex lock;
    return lock;
}

std::int64_t& LivePageCount() {
    static std::int64_t count = 0;
    return count;
}

void FreePages(std::vector<std::unique_ptr<CrossingMark[]>>& pages) {
    std::lock_guard<std::mutex> guard(AllocationLock());
    for (auto& page : pages) {
        if (page) {
            page.reset();
            --LivePageCount();
        }
    }
}

} // namespace

std::int64_t CrossingTable::LivePages() {
    std::lock_guard<std::mutex> guard(AllocationLock());
    return LivePageCount();
}

void CrossingTable::Init(std::uint32_t budgetValue, std::uint32_t crossingCount) {
    FreePages(pages_);
    pages_.clear();
    pagesUsed_ = 0;
    crossingCount_ = crossingCount;
    budget_ = static_cast<std::uint16_t>(budgetValue < 4 ? 1 : budgetValue / 4);
    if (crossingCount != 0) {
        pages_.resize(crossingCount / kMarksPerPage + 1);
    }
}

CrossingMark* CrossingTable::LookupNewPage(std::uint32_t crossing) {
    const std::uint32_t page = (crossing >> 9) & 0xFFFF;
    if (page >= pages_.size()) {
        return Sentinel();
    }
    if (!pages_[page]) {
        if (pagesUsed_ < 0xFFFF) {
            ++pagesUsed_;
        }
        if (pagesUsed_ > budget_) {
            return Sentinel();
        }
        std::lock_guard<std::mutex> guard(AllocationLock());
        pages_[page].reset(new (std::nothrow) CrossingMark[kMarksPerPage]);
        if (!pages_[page]) {
            return Sentinel();
        }
        ++LivePageCount();
    }
    return &pages_[page][crossing & (kMarksPerPage - 1)];
}

void CrossingTable::Free() {
    FreePages(pages_);
    pages_.clear();
    pages_.shrink_to_fit();
    pagesUsed_ = 0;
}

void CrossingTable::HandOver(CrossingTable& other) {
    if (&other == this) {
        return;
    }
    other.Free();
    other.pages_ = std::move(pages_);
    other.crossingCount_ = crossingCount_;
    other.budget_ = budget_;
    other.pagesUsed_ = pagesUsed_;
    pages_.clear();
    crossingCount_ = 0;
    budget_ = 0;
    pagesUsed_ = 0;
}
