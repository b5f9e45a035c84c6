#pragma once
// A re-entrant critical section with a count of how deeply its owner holds it.
// The count is raised after entering and lowered before leaving; others may read it
// without the section, only to decide whether to write a "busy" trace.

#include "platform/kernel/Kernel.h"

#include <atomic>
#include <cstdint>

class CountedCriticalSection {
public:
    CountedCriticalSection() { InitializeCriticalSection(&section_); }
    ~CountedCriticalSection() { DeleteCriticalSection(&section_); }
    CountedCriticalSection(const CountedCriticalSection&) = delete;
    CountedCriticalSection& operator=(const CountedCriticalSection&) = delete;

    // Answers the new count.
    std::uint32_t Enter() {
        EnterCriticalSection(&section_);
        return count_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    void Leave() {
        count_.fetch_sub(1, std::memory_order_relaxed);
        LeaveCriticalSection(&section_);
    }

    // How many enters of the owning thread are not yet matched; 0 when free.
    std::uint32_t Count() const { return count_.load(std::memory_order_relaxed); }
    bool IsBusy() const { return Count() != 0; }

private:
    std::atomic<std::uint32_t> count_ = 0;
    CRITICAL_SECTION section_;
};
