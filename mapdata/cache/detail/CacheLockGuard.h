#pragma once
// Holds one of the block cache's locks for a scope. Messages for the driver that the
// data files raise while this thread holds a cache lock are kept back and shown once
// it holds none any more, so a modal message box never stalls other readers.

#include "framework/core/CountedCriticalSection.h"

#include <string>

class CacheLockGuard {
public:
    explicit CacheLockGuard(CountedCriticalSection& lock);
    ~CacheLockGuard();
    CacheLockGuard(const CacheLockGuard&) = delete;
    CacheLockGuard& operator=(const CacheLockGuard&) = delete;

    // Leaves the lock early; a second call does nothing.
    void Unlock();

private:
    CountedCriticalSection* lock_;
    bool held_;
};

// Shows a data file's failure text in a plain message box (no caption, no owner), at
// once or, while a cache lock is held on this thread, after the last one is left.
void ShowDataFileMessage(const std::wstring& text);

// How many cache locks this thread holds.
unsigned HeldCacheLockCount();
