#pragma once
// A kernel object that waits can name: events, mutexes, threads. Its state is read
// and changed only while the wait dispatcher's lock is held.

#include "platform/WinTypes.h"
#include "platform/kernel/detail/KernelObject.h"

namespace platform {

class Waitable : public KernelObject {
public:
    // Whether a wait of the given thread would be satisfied now.
    virtual bool IsSignalledFor(DWORD threadId) const = 0;
    // Takes what a satisfied wait consumes (an auto-reset event resets, a mutex is owned).
    virtual void Acquire(DWORD threadId) { (void)threadId; }
    // True when another process may signal the object: nothing here wakes a waiter then, so
    // the wait looks again at short intervals.
    virtual bool SignalledElsewhere() const { return false; }
};

} // namespace platform
