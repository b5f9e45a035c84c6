#pragma once
// The timer behind the map view's demonstration autostart. Without a registered one the
// view runs its DelayedCallTimer; tests register a timer on their own clock.

#include "platform/WinTypes.h"

#include <functional>

class IDemoTimer {
public:
    virtual ~IDemoTimer() = default;
    // Calls expired after the time-out, on a thread of the timer's; the call answers the
    // next time-out, 0 ends. False when the timer already runs.
    virtual bool Start(DWORD milliseconds, std::function<DWORD()> expired) = 0;
    // Ends the timer; a running call has finished when this returns.
    virtual void Stop() = 0;

    // The registered timer, or null.
    static IDemoTimer* Get();
    // The object must outlive its registration; null removes it.
    static void Set(IDemoTimer* timer);
};
