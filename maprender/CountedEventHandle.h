#pragma once
// A kernel event handle shared by counted references: the map window and its view pair
// hold the same painting event, and the last release closes it.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "platform/kernel/Kernel.h"

class KernelEventHandle {
public:
    // Takes over the handle (which may be null).
    explicit KernelEventHandle(HANDLE handle) : handle_(handle) {}
    ~KernelEventHandle();
    KernelEventHandle(const KernelEventHandle&) = delete;
    KernelEventHandle& operator=(const KernelEventHandle&) = delete;

    HANDLE Get() const { return handle_; }
    // True when the event is signalled; tested with a zero time-out, never waited on.
    bool IsSignalled() const;

private:
    HANDLE handle_;
};

using CountedEventHandle = vexo::RefCntPtr<KernelEventHandle, vexo::MTModel>;

// A new manual-reset event, not signalled, in a counted handle (empty when it cannot be
// created).
CountedEventHandle CreateManualResetEvent();
