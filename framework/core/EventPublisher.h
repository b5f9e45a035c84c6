#pragma once
// What a publishing class embeds for each event it offers with locking: the event, a
// fire lock held for a whole firing and a list lock held only briefly.
//
// Connect takes the fire lock before the list lock, so when called on another thread it
// waits until a running firing has ended. On the firing thread (from a handler) the
// locks are re-entrant: a handler may connect (the new connection runs in the same
// firing) or disconnect (carried out when the firing ends; a connection the firing has
// not reached yet is still called).
//
// Disconnect takes the list lock only. Called on another thread while the event fires,
// it stops the subscriber's connections from being called any more and waits only while
// one of them is being called at that moment; it never waits for the rest of the
// firing. Once it returns the subscriber is called no more and may be destroyed.
//
// The rule a subscriber keeps: a handler never waits (directly, or through a sent
// message or a lock) for a thread that may at that moment be disconnecting the
// handler's own subscriber from this publisher, or connecting to it; that thread waits
// for the handler to return. Waiting for a thread that disconnects another subscriber
// is safe.

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/Event.h"
#include "framework/core/LockHandle.h"

#include "platform/kernel/Kernel.h"

namespace vexo {

template <class Arg = void> class EventPublisher {
public:
    using Value = EventValue<Arg>;

    EventPublisher() { Event<Arg>::create(event_); }
    ~EventPublisher() { Event<Arg>::destroy(event_); }
    EventPublisher(const EventPublisher&) = delete;
    EventPublisher& operator=(const EventPublisher&) = delete;

    template <class T, class MemberFunction>
    bool connect(T* target, MemberFunction memberFunction) {
        CriticalSectionGuard fire(fireLock_);
        CriticalSectionGuard list(listLock_);
        return event_ != nullptr && event_->connect(target, memberFunction);
    }

    template <class T> void disconnect(T* target) {
        CriticalSectionGuard list(listLock_);
        if (event_ == nullptr) {
            return;
        }
        event_->disconnect(target);
        // On the firing thread nothing is waited for: the call running there is this
        // thread's own.
        if (event_->isFiringThread() || !event_->isCalling(target)) {
            return;
        }
        HANDLE callEnded = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (callEnded != nullptr) {
            event_->addCallWaiter(callEnded);
        }
        while (event_->isCalling(target)) {
            // The firing thread sets the event under the list lock after each call, so
            // a call that ends after this check still wakes this wait.
            listLock_.Leave();
            if (callEnded == nullptr || WaitForSingleObject(callEnded, INFINITE) == WAIT_FAILED) {
                Sleep(1);
            }
            listLock_.Enter();
        }
        if (callEnded != nullptr) {
            event_->removeCallWaiter(callEnded);
            CloseHandle(callEnded);
        }
    }

    void emit(const Value& argument = Value()) {
        CriticalSectionGuard fire(fireLock_);
        LockHandle list(&listLock_);
        if (event_ != nullptr) {
            event_->fire(&argument, list);
        }
    }

    Event<Arg>* event() const { return event_; }
    CountedCriticalSection& fireLock() { return fireLock_; }
    CountedCriticalSection& listLock() { return listLock_; }

private:
    Event<Arg>* event_ = nullptr;
    CountedCriticalSection fireLock_;
    CountedCriticalSection listLock_;
};

} // namespace vexo
