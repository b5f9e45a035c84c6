#pragma once
// A re-entrant critical section with a count of how deeply its owner holds it.
// The count is raised after entering and lowered before leaving; others may read it
// without the section, only to decide whether to write a "busy" trace. Only the owner writes
// the count, so it is raised and lowered by a plain atomic load and store: no locked
// read-modify-write beside the section's own.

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
        const std::uint32_t count = count_.load(std::memory_order_relaxed) + 1;
        count_.store(count, std::memory_order_relaxed);
        return count;
    }

    void Leave() {
        count_.store(count_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        LeaveCriticalSection(&section_);
    }

    // How many enters of the owning thread are not yet matched; 0 when free.
    std::uint32_t Count() const { return count_.load(std::memory_order_relaxed); }
    bool IsBusy() const { return Count() != 0; }

private:
    std::atomic<std::uint32_t> count_ = 0;
    CRITICAL_SECTION section_;
};
