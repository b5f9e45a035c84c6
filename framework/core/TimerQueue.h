#pragma once
// Runs member callbacks of one owner after given delays, all on one wake-up thread.
// Each queued timer gets an id from add; the owner can re-arm it by id. The queue
// wakes itself through a DelayedCallTimer, which it stops and restarts whenever its
// front entry may have changed.
//
// The queue has no lock: calls of add and reschedule are serialised by the owner and
// touch the entries only while no wake-up thread exists. They must not be called from
// a callback of the same queue, nor while holding a lock that a callback needs (they
// wait for a running callback to return).

#include "framework/core/DelayedCallTimer.h"
#include "framework/core/TimerCallback.h"
#include "framework/core/detail/TimerEntry.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <new>

namespace vexo {

template <class T> class TimerQueue {
public:
    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Queues target->memberFunction(argument) to run delayMs from now; answers its id
    // (1 for the first timer of a queue).
    template <class MemberFunction>
    DWORD add(T* target, DWORD delayMs, MemberFunction memberFunction, BYTE argument) {
        wakeUpTimer_.Stop();
        const DWORD now = GetTickCount();
        TimerEntry entry;
        entry.callback = RefCntPtr<TimerCallback, STModel>(new (
            std::nothrow) TimerQueueCallback<T, MemberFunction>(target, memberFunction, argument));
        lastId_ = lastId_ + 1;
        const DWORD id = lastId_;
        entry.id = id;
        entry.deadline = static_cast<LONG>(now + delayMs);
        entries_.push_back(entry);
        // The local copy shares the callback's count with the queued entry; it is
        // released before the wake-up thread starts, which may fire and pop that entry
        // at once (the count is not atomic).
        entry = TimerEntry();
        const TimerEntryLater later{now};
        std::push_heap(entries_.begin(), entries_.end(), later);
        std::make_heap(entries_.begin(), entries_.end(), later);
        restart(now);
        return id;
    }

    // Gives the queued timer with this id the deadline now + delayMs. False when no
    // such timer is queued (it may have fired already). Either way a non-empty queue
    // is re-armed for its front entry.
    bool reschedule(DWORD id, DWORD delayMs) {
        wakeUpTimer_.Stop();
        const DWORD now = GetTickCount();
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const TimerEntry& entry) { return entry.id == id; });
        const bool result = found != entries_.end();
        if (result) {
            found->deadline = static_cast<LONG>(now + delayMs);
            std::make_heap(entries_.begin(), entries_.end(), TimerEntryLater{now});
        }
        if (!entries_.empty()) {
            restart(now);
        }
        return result;
    }

    // The wake-up timer's callback: fires the front entry and every other one that is
    // due, then answers the milliseconds to the next deadline (0 when the queue is
    // empty, which ends the wake-up thread).
    DWORD onWakeUp() {
        fireFront();
        while (!entries_.empty()) {
            const LONG remaining = TimerEntryLater{GetTickCount()}.Remaining(entries_.front());
            if (remaining > 0) {
                return static_cast<DWORD>(remaining);
            }
            fireFront();
        }
        return 0;
    }

    // Runs the front entry's callback (the entry stays at the front meanwhile), then
    // removes the entry.
    void fireFront() {
        if (entries_.empty()) {
            return;
        }
        if (!entries_.front().callback.IsEmpty()) {
            entries_.front().callback->invoke();
        }
        std::pop_heap(entries_.begin(), entries_.end(), TimerEntryLater{GetTickCount()});
        entries_.pop_back();
    }

    // For callbacks and tests: what is queued. Read only where no add or reschedule
    // runs (on the wake-up thread, or when the queue is idle).
    std::size_t size() const { return entries_.size(); }
    const TimerEntry& front() const { return entries_.front(); }
    // True while a wake-up thread exists.
    bool isArmed() const { return wakeUpTimer_.IsRunning(); }

private:
    void restart(DWORD now) {
        const LONG remaining = TimerEntryLater{now}.Remaining(entries_.front());
        const DWORD delay = remaining > 0 ? static_cast<DWORD>(remaining) : 0;
        wakeUpTimer_.Start(this, delay, &TimerQueue::onWakeUp);
    }

    // Declared before the timer: the timer (and its thread) ends first.
    std::deque<TimerEntry> entries_;
    DWORD lastId_ = 0;
    DelayedCallTimer wakeUpTimer_;
};

} // namespace vexo
