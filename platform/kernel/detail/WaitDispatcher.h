#pragma once
// Waits on kernel objects. One lock guards the state of every waitable object; a
// thread that finds nothing to take registers as a waiter, and whoever signals an
// object hands it to the waiters in arrival order, so an auto-reset event or a
// mutex goes to exactly one of them.

#include "platform/WinTypes.h"
#include "platform/kernel/detail/Waitable.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class WaitDispatcher {
public:
    static WaitDispatcher& Instance();

    // Held while an object's state is read or changed.
    std::mutex& Lock() { return mutex_; }

    // Call with Lock() held after an object became signalled: satisfies every waiter
    // that can now be satisfied, first come first served.
    void WakeWaiters();

    // Threads blocked in a wait now (tests use it to know a waiter has arrived).
    size_t WaiterCount();

    // Answers WAIT_OBJECT_0 + i or WAIT_TIMEOUT.
    DWORD Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
               DWORD milliseconds);

private:
    struct Waiter {
        const std::vector<std::shared_ptr<Waitable>>* objects;
        bool waitAll;
        DWORD threadId;
        DWORD result;
        std::condition_variable wake;
    };

    WaitDispatcher() = default;
    static bool TrySatisfy(Waiter& waiter);

    std::mutex mutex_;
    std::list<Waiter*> waiters_;
};

} // namespace platform
