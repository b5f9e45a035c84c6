#pragma once
// A lock object over a CountedCriticalSection, taken and released through virtual
// operations, so code can lock without knowing whether it has a real lock or a
// NullLock. Nothing is entered on construction; the end of its scope releases it
// when still held.

#include "framework/core/CountedCriticalSection.h"

class LockHandle {
public:
    explicit LockHandle(CountedCriticalSection* lock) : lock_(lock) {}
    virtual ~LockHandle() {
        if (held_ != 0) {
            lock_->Leave();
            held_ = 0;
        }
    }
    LockHandle(const LockHandle&) = delete;
    LockHandle& operator=(const LockHandle&) = delete;

    // Enters the section; answers the new count.
    virtual std::uint32_t Lock() {
        const std::uint32_t count = lock_->Enter();
        held_ = 1;
        return count;
    }

    // Leaves the section when this handle holds it; does nothing otherwise, so a
    // stray unlock cannot release a section that another owner holds.
    virtual void Unlock() {
        if (held_ != 0) {
            lock_->Leave();
            held_ = 0;
        }
    }

    bool IsHeld() const { return held_ != 0; }

protected:
    LockHandle() = default;

private:
    CountedCriticalSection* lock_ = nullptr;
    BYTE held_ = 0;
};
