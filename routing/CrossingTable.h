#pragma once
// The marks of the crossings one section's search has touched, indexed by crossing number
// in pages of 512 that are allocated as the search reaches them, up to a page budget.
// A lookup that cannot give a real mark answers the shared sentinel, which callers compare
// by address and never write through.

#include "routing/CrossingMark.h"

#include <cstdint>
#include <memory>
#include <vector>

class CrossingTable {
public:
    static constexpr std::uint32_t kMarksPerPage = 512;

    CrossingTable() = default;
    ~CrossingTable() { Free(); }
    CrossingTable(const CrossingTable&) = delete;
    CrossingTable& operator=(const CrossingTable&) = delete;

    static CrossingMark* Sentinel() { return &sentinel_; }
    // Pages allocated by all tables minus pages freed (for leak checks).
    static std::int64_t LivePages();

    // Drops every page; the budget becomes budgetValue / 4 pages (1 below 4); with a crossing
    // count the page array gets crossingCount / 512 + 1 empty entries.
    void Init(std::uint32_t budgetValue, std::uint32_t crossingCount);
    // The mark of the crossing, allocating its page (fresh marks) the first time; the
    // sentinel beyond the pages, past the budget or when memory is short.
    CrossingMark* Lookup(std::uint32_t crossing) {
        const std::uint32_t page = (crossing >> 9) & 0xFFFF;
        if (page < pages_.size() && pages_[page]) {
            return &pages_[page][crossing & (kMarksPerPage - 1)];
        }
        return LookupNewPage(crossing);
    }
    void Free();
    // Frees the other table and moves this table's pages, counts and budget to it; this table
    // is left empty.
    void HandOver(CrossingTable& other);

    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(pages_.size()); }
    std::uint32_t CrossingCount() const { return crossingCount_; }
    std::uint16_t PageBudget() const { return budget_; }
    // Pages allocated so far, refused attempts included (held at 65535 once reached).
    std::uint16_t PagesUsed() const { return pagesUsed_; }

private:
    // Lookup where the crossing's page is not yet allocated.
    CrossingMark* LookupNewPage(std::uint32_t crossing);

    static inline CrossingMark sentinel_;

    std::vector<std::unique_ptr<CrossingMark[]>> pages_;
    std::uint32_t crossingCount_ = 0;
    std::uint16_t budget_ = 0;
    std::uint16_t pagesUsed_ = 0;
};
