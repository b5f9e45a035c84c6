#include "platform/kernel/detail/WaitDispatcher.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/HandleTable.h"

#include <chrono>

namespace platform {

namespace {
constexpr DWORD kNotSatisfied = 0xFFFFFFFEu;
}

WaitDispatcher& WaitDispatcher::Instance() {
    // Never destroyed: detached threads may still signal at exit.
    static WaitDispatcher* dispatcher = new WaitDispatcher;
    return *dispatcher;
}

bool WaitDispatcher::TrySatisfy(Waiter& waiter) {
    const auto& objects = *waiter.objects;
    if (waiter.waitAll) {
        for (const auto& object : objects) {
            if (!object->IsSignalledFor(waiter.threadId))
                return false;
        }
        for (const auto& object : objects)
            object->Acquire(waiter.threadId);
        waiter.result = WAIT_OBJECT_0;
        return true;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalledFor(waiter.threadId)) {
            objects[i]->Acquire(waiter.threadId);
            waiter.result = WAIT_OBJECT_0 + static_cast<DWORD>(i);
            return true;
        }
    }
    return false;
}

void WaitDispatcher::WakeWaiters() {
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        Waiter* waiter = *it;
        if (TrySatisfy(*waiter)) {
            waiter->wake.notify_one();
            it = waiters_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t WaitDispatcher::WaiterCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiters_.size();
}

DWORD WaitDispatcher::Wait(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
                           DWORD milliseconds) {
    Waiter waiter{&objects, waitAll, GetCurrentThreadId(), kNotSatisfied, {}};
    std::unique_lock<std::mutex> lock(mutex_);
    if (TrySatisfy(waiter))
        return waiter.result;
    if (milliseconds == 0)
        return WAIT_TIMEOUT;

    waiters_.push_back(&waiter);
    auto satisfied = [&] { return waiter.result != kNotSatisfied; };
    bool elsewhere = false;
    for (const auto& object : objects)
        elsewhere = elsewhere || object->SignalledElsewhere();
    if (elsewhere) {
        // Another process's release wakes nobody here: look again every few milliseconds.
        constexpr auto kPollInterval = std::chrono::milliseconds(5);
        const auto start = std::chrono::steady_clock::now();
        while (!satisfied()) {
            if (milliseconds != INFINITE &&
                std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
                break;
            waiter.wake.wait_for(lock, kPollInterval, satisfied);
            if (!satisfied() && TrySatisfy(waiter)) {
                waiters_.remove(&waiter);
                return waiter.result;
            }
        }
    } else if (milliseconds == INFINITE) {
        waiter.wake.wait(lock, satisfied);
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        waiter.wake.wait_until(lock, deadline, satisfied);
    }
    if (waiter.result == kNotSatisfied) {
        waiters_.remove(&waiter);
        return WAIT_TIMEOUT;
    }
    return waiter.result;
}

} // namespace platform

namespace {

// Resolves the handles to waitable objects; false (and the error set) when one is not.
bool CollectWaitables(DWORD count, const HANDLE* handles,
                      std::vector<std::shared_ptr<platform::Waitable>>& objects) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto object = platform::FindHandle<platform::Waitable>(handles[i]);
        if (!object)
            return false;
        objects.push_back(std::move(object));
    }
    return true;
}

} // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    std::vector<std::shared_ptr<platform::Waitable>> objects;
    if (!CollectWaitables(count, handles, objects))
        return WAIT_FAILED;
    if (waitAll) {
        // As on the device, waiting for all of a list that names one object twice fails.
        for (size_t i = 0; i < objects.size(); ++i) {
            for (size_t j = i + 1; j < objects.size(); ++j) {
                if (objects[i] == objects[j]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
            }
        }
    }
    return platform::WaitDispatcher::Instance().Wait(objects, waitAll != FALSE, milliseconds);
}
