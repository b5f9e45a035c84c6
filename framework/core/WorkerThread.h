#pragma once
// The record of a thread that an object starts: its handle and id (stored by the
// owner after CreateThread) and an auto-reset event the owner sets to ask the thread
// to stop.

#include "platform/kernel/Kernel.h"

class WorkerThread {
public:
    WorkerThread();
    // Closes the handle without waiting (a running thread keeps running) and the event.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits without time-out for the thread to end, then closes its handle; answers 1.
    // Without a thread it closes nothing.
    int Join();

    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE event = nullptr;
};
