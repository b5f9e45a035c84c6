#pragma once
// Base of every object that a handle of the handle table stands for.

namespace platform {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    // Called by CloseHandle once the handle has left the table. The object may still be
    // in use by an operation of another thread (a blocked read); objects whose
    // operations can block wake them here.
    virtual void OnHandleClosed() {}
};

} // namespace platform
