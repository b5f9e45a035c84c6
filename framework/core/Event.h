#pragma once
// An event source: the connections of the subscribers of one kind of notification.
// Firing calls every connection in the order of connecting, without holding the lock
// it is given; removals asked for while the event fires (by a handler) are carried
// out when the outermost firing ends, so a handler may disconnect itself or others.
//
// A removal asked for on another thread while the event fires is queued the same way,
// and the connection is not called any more from then on; the event also tells which
// connections are being called at the moment, so that the publisher can wait until
// such a call has returned (see EventPublisher::disconnect).
//
// The event has no lock of its own: a publisher that locks embeds an EventPublisher;
// one that does not fires with a NullLock and must not let connect, disconnect and
// fire overlap on different threads.

#include "framework/core/Connection.h"
#include "framework/core/EventConnection.h"
#include "framework/core/LockHandle.h"
#include "framework/core/MemberCallback.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <new>
#include <utility>
#include <vector>

namespace vexo {

template <class Arg, class T, class MemberFunction> class MemberCallback;

template <class Arg = void> class Event {
public:
    using Value = EventValue<Arg>;
    using ConnectionType = EventConnection<Arg>;

    // Makes an empty event into the holder (null when it cannot be allocated).
    static void create(Event*& holder) { holder = new (std::nothrow) Event(); }

    // Ends every connection (unlinked from its target, then deleted) and frees the
    // event; the holder becomes null.
    static void destroy(Event*& holder) {
        Event* event = holder;
        holder = nullptr;
        if (event == nullptr) {
            return;
        }
        for (ConnectionType* connection : event->connections_) {
            if (connection != nullptr) {
                connection->unlinkFromTarget();
                delete connection;
            }
        }
        delete event;
    }

    // Calls every connection with the argument. The lock is held only while the firing
    // is marked and while the removals queued meanwhile are carried out.
    void fire(const Value* argument, LockHandle& lock) {
        lock.Lock();
        if (firing_++ == 0) {
            firingThread_ = GetCurrentThreadId();
        }
        lock.Unlock();

        // Entries are never erased while the event fires (removals are queued, ended
        // connections leave an empty entry), so the walk's position stays valid; new
        // connections are appended and reached in the same firing. Each entry is read
        // under the lock, where it is also marked as being called.
        for (auto it = connections_.begin(); it != connections_.end(); ++it) {
            lock.Lock();
            ConnectionType* connection = *it;
            const bool call = connection != nullptr && !isCancelled(connection);
            if (call) {
                calling_.push_back({connection, connection->target()});
            }
            lock.Unlock();
            if (!call) {
                continue;
            }
            connection->invoke(argument);
            lock.Lock();
            // The connection may be gone by now (its handler ended it): only its
            // address is compared.
            auto entry =
                std::find_if(calling_.rbegin(), calling_.rend(),
                             [connection](const Call& c) { return c.connection == connection; });
            calling_.erase(std::next(entry).base());
            for (HANDLE waiter : callWaiters_) {
                SetEvent(waiter);
            }
            lock.Unlock();
        }

        lock.Lock();
        if (--firing_ == 0) {
            purge();
        }
        lock.Unlock();
    }

    // Connects a member function of the target (no locks: see EventPublisher). Answers
    // false when the connection cannot be allocated. Connecting twice calls twice.
    template <class T, class MemberFunction>
    bool connect(T* target, MemberFunction memberFunction) {
        return new (std::nothrow)
                   MemberCallback<Arg, T, MemberFunction>(this, target, memberFunction) != nullptr;
    }

    // Removes every connection whose target is the key's target. While the event fires
    // the removal is queued; asked for by a handler (on the firing thread) the
    // connection is still called if the running firing reaches it, asked for on another
    // thread it is called no more.
    void disconnect(const ConnectionType& key) {
        void* target = key.target();
        const bool fromOtherThread = firing_ != 0 && !isFiringThread();
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            ConnectionType* connection = *it;
            if (connection != nullptr && connection->target() == target) {
                if (firing_ != 0) {
                    // Each connection is queued once, however often it is asked for.
                    if (std::find(pendingRemovals_.begin(), pendingRemovals_.end(), it) ==
                        pendingRemovals_.end()) {
                        pendingRemovals_.push_back(it);
                    }
                    if (fromOtherThread && !isCancelled(connection)) {
                        // The subscriber may be destroyed as soon as this returns: it
                        // loses the connection now, and the purge only deletes it.
                        connection->unlinkFromTarget();
                        cancelled_.push_back(connection);
                    }
                } else {
                    connection->unlinkFromTarget();
                    delete connection;
                    connections_.erase(it);
                }
            }
            it = next;
        }
    }

    template <class T> void disconnect(T* target) {
        disconnect(Connection<Arg, T>(nullptr, target));
    }

    // For connections: linking in and out of the list.
    void append(ConnectionType* connection) { connections_.push_back(connection); }

    void unlink(const ConnectionType* connection) {
        if (firing_ != 0) {
            std::replace(connections_.begin(), connections_.end(),
                         const_cast<ConnectionType*>(connection),
                         static_cast<ConnectionType*>(nullptr));
        } else {
            std::erase(connections_, connection);
        }
    }

    bool isFiring() const { return firing_ != 0; }
    // True while the calling thread runs a firing of this event (inside a handler).
    bool isFiringThread() const { return firing_ != 0 && firingThread_ == GetCurrentThreadId(); }
    // True while a connection of this target is being called (on the firing thread).
    bool isCalling(const void* target) const {
        return std::any_of(calling_.begin(), calling_.end(),
                           [target](const Call& c) { return c.target == target; });
    }
    // An event that is set each time a call of a connection returns, until removed.
    void addCallWaiter(HANDLE waiter) { callWaiters_.push_back(waiter); }
    void removeCallWaiter(HANDLE waiter) { std::erase(callWaiters_, waiter); }
    std::size_t connectionCount() const {
        return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
                                                      [](auto* c) { return c != nullptr; }));
    }

private:
    Event() = default;
    ~Event() = default;

    // Carries out the removals queued during the firing, then drops the entries of
    // connections that their subscribers ended meanwhile.
    void purge() {
        while (!pendingRemovals_.empty()) {
            auto position = pendingRemovals_.front();
            if (ConnectionType* connection = *position; connection != nullptr) {
                if (!isCancelled(connection)) {
                    connection->unlinkFromTarget();
                }
                delete connection;
            }
            connections_.erase(position);
            pendingRemovals_.pop_front();
        }
        std::erase(connections_, nullptr);
        cancelled_.clear();
    }

    bool isCancelled(const ConnectionType* connection) const {
        return std::find(cancelled_.begin(), cancelled_.end(), connection) != cancelled_.end();
    }

    using Connections = std::list<ConnectionType*>;
    // A connection being called, with its target noted before the call (the
    // connection may end during its own call).
    struct Call {
        ConnectionType* connection;
        void* target;
    };

    Connections connections_;
    // Depth of the running firings (a handler may fire the event again); removals
    // wait for the outermost one.
    std::uint32_t firing_ = 0;
    std::list<typename Connections::iterator> pendingRemovals_;
    // The thread of the outermost running firing.
    DWORD firingThread_ = 0;
    // Connections disconnected on another thread during the running firing: already
    // unlinked from their subscribers, queued in pendingRemovals_ and skipped by the walk.
    std::vector<ConnectionType*> cancelled_;
    // The calls running now, innermost last (a handler may fire the event again).
    std::vector<Call> calling_;
    std::vector<HANDLE> callWaiters_;
};

} // namespace vexo
