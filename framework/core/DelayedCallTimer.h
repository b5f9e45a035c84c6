#pragma once
// Calls a member function of its owner on a thread of its own after a time-out, and
// again after each time-out the call answers, until the call answers 0 or the timer
// is stopped. The owner follows the thread only through idleEvent, which is not
// signalled exactly while a timer thread runs.
//
// Start and Stop of one timer are called from one thread at a time, never from the
// callback (Stop would wait for itself; Start is refused while the thread runs).

#include "framework/core/TimeoutCallback.h"
#include "framework/core/WorkerThread.h"

#include "platform/kernel/Kernel.h"

#include <new>

class DelayedCallTimer {
public:
    DelayedCallTimer();
    ~DelayedCallTimer();
    DelayedCallTimer(const DelayedCallTimer&) = delete;
    DelayedCallTimer& operator=(const DelayedCallTimer&) = delete;

    // Starts the timer thread, which calls owner->memberFunction after milliseconds.
    // False when a timer thread already runs (nothing changes), or when the callback
    // or the thread cannot be made (the timer stays idle).
    template <class T> bool Start(T* owner, DWORD milliseconds, DWORD (T::*memberFunction)()) {
        if (IsRunning()) {
            return false;
        }
        TimeoutCallbackBase* callback =
            new (std::nothrow) TimeoutCallback<T>(owner, memberFunction);
        if (callback == nullptr) {
            return false;
        }
        return StartThread(milliseconds, callback);
    }

    // Ends the timer thread, if any, and waits until it has ended. A running callback
    // is allowed to finish; the thread then sees the stop at its next wait.
    void Stop();

    // True while a timer thread runs.
    bool IsRunning() const;

private:
    bool StartThread(DWORD milliseconds, TimeoutCallbackBase* callback);
    static DWORD ThreadRoutine(LPVOID parameter);
    void ThreadMain();

    DelayedCallTimer* target_ = nullptr;
    HANDLE idleEvent_;
    WorkerThread thread_;
    DWORD timeout_ = 0;
    HANDLE stopEvent_;
    TimeoutCallbackBase* callback_ = nullptr;
};
