#pragma once
// Collects the fixes and statuses the active source reports on its reader thread, for the
// fix worker to take out in batches. It also runs the source's reader thread: one at a
// time, detached, and it signals `readerIdle` when the read loop has returned.

#include "framework/core/ConnectionList.h"
#include "framework/core/CountedCriticalSection.h"
#include "framework/core/WorkerThread.h"
#include "navlib/records/GPSFix.h"
#include "platform/kernel/Kernel.h"
#include "positioning/ReceiverStatus.h"

#include <list>

class GpsSourceBase;

class FixQueue {
public:
    FixQueue();
    // Stops the reader first, so that it never reports into a queue being destroyed.
    ~FixQueue();
    FixQueue(const FixQueue&) = delete;
    FixQueue& operator=(const FixQueue&) = delete;

    // Remembers the source and connects to its events, unless a reader runs. Answers 0.
    int attach(GpsSourceBase* source);
    // Disconnects from the attached source (a running reader is stopped first); the
    // receiver calls it before it releases the source.
    void detach();
    // Stops a running reader, then starts the source's read loop on a new thread.
    void startReader();
    // Asks a running read loop to stop and waits until it has returned.
    void stopReader();
    // stopReader, then wakes the worker.
    void stopAndWake();

    void onFix(const GPSFix* fix);
    void onStatus(ReceiverValue status);

    // Waits without time-out for a fix or a status: true for a fix, false for a status (or
    // a failed wait).
    bool wait();
    // Moves every queued fix, in order, to the end of the list; whether the list is
    // non-empty. The fixes taken stay in work until `finished`.
    bool takeAll(std::list<GPSFix>& out);
    // The worker has handed on (or dropped) every fix it took.
    void finished();
    // Whether fixes wait or are in work.
    bool busy();
    ReceiverValue status();
    bool ReaderRunning() const;

    vexo::ConnectionList& GetConnectionList() { return connections_; }

private:
    static DWORD ReaderMain(LPVOID parameter);

    GpsSourceBase* source_ = nullptr;
    HANDLE readerIdle_;
    WorkerThread reader_;
    vexo::ConnectionList connections_;
    HANDLE fixReady_;
    HANDLE statusReady_;
    CountedCriticalSection lock_;
    std::list<GPSFix> fixes_;
    bool inWork_ = false;
    ReceiverValue status_ = 0;
};
