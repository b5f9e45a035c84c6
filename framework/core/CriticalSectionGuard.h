#pragma once
// Holds a CountedCriticalSection for a scope; Unlock may release it earlier.

#include "framework/core/CountedCriticalSection.h"

class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CountedCriticalSection& lock) : lock_(&lock) {
        lock_->Enter();
        held_ = 1;
    }
    ~CriticalSectionGuard() { Unlock(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

    // Releases the lock when still held; a second call does nothing.
    void Unlock() {
        if (held_ == 1) {
            lock_->Leave();
            held_ = 0;
        }
    }

private:
    CountedCriticalSection* lock_;
    BYTE held_ = 0;
};
