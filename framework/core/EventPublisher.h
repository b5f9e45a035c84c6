#pragma once
// What a publishing class embeds for each event it offers with locking: the event, a
// fire lock held for a whole firing and a list lock held only briefly.
//
// Connect and disconnect take the fire lock before the list lock, so when called on
// another thread they wait until a running firing has ended: once disconnect returns,
// the subscriber is called no more and may be destroyed. On the firing thread (from a
// handler) the locks are re-entrant: a handler may connect (the new connection runs in
// the same firing) or disconnect (carried out when the firing ends).

#include "framework/core/CountedCriticalSection.h"
#include "framework/core/CriticalSectionGuard.h"
#include "framework/core/Event.h"
#include "framework/core/LockHandle.h"

namespace vexo {

template <class Arg = void> class EventPublisher {
public:
    using Value = EventValue<Arg>;

    EventPublisher() { Event<Arg>::create(event_); }
    ~EventPublisher() { Event<Arg>::destroy(event_); }
    EventPublisher(const EventPublisher&) = delete;
    EventPublisher& operator=(const EventPublisher&) = delete;

    template <class T, class MemberFunction> bool connect(T* target, MemberFunction memberFunction)
    {
        CriticalSectionGuard fire(fireLock_);
        CriticalSectionGuard list(listLock_);
        return event_ != nullptr && event_->connect(target, memberFunction);
    }

    template <class T> void disconnect(T* target)
    {
        CriticalSectionGuard fire(fireLock_);
        CriticalSectionGuard list(listLock_);
        if (event_ != nullptr) {
            event_->disconnect(target);
        }
    }

    void emit(const Value& argument = Value())
    {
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
