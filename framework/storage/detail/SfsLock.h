#pragma once
// Holds the layer's one lock for a scope. Message boxes that report read and decode
// failures to the driver are queued while the lock is held and shown when the
// thread's outermost scope has released it, so that a box on the screen never stalls
// the container reads of other threads.

#include "platform/kernel/Kernel.h"

class SfsLock {
public:
    explicit SfsLock(CRITICAL_SECTION& section);
    ~SfsLock();
    SfsLock(const SfsLock&) = delete;
    SfsLock& operator=(const SfsLock&) = delete;

    // Queues a box (caption "ERROR") for when the lock is released; one per call.
    static void QueueMessageBox(const wchar_t* text);

private:
    CRITICAL_SECTION& section_;
};
