// Mutexes: owned by one thread at a time, re-entrant for the owner. A named mutex is known
// across the user's processes by its lock file: it "already exists" while another live
// process holds the name.

#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/HandleTable.h"
#include "platform/kernel/detail/NameLocks.h"
#include "platform/kernel/detail/NamedObjects.h"
#include "platform/kernel/detail/WaitDispatcher.h"

#include <memory>

namespace {

class KernelMutex : public platform::Waitable {
public:
    explicit KernelMutex(DWORD owner) : owner_(owner), count_(owner != 0 ? 1 : 0) {}

    // A named mutex is free only when no other process owns the name either; the owner
    // lock taken in that test is kept for the Acquire that follows.
    bool IsSignalledFor(DWORD threadId) const override {
        if (owner_ == threadId)
            return true;
        return owner_ == 0 && (!nameLock || nameLock->TryOwn());
    }
    void Acquire(DWORD threadId) override {
        owner_ = threadId;
        ++count_;
    }
    bool SignalledElsewhere() const override {
        return nameLock && nameLock->SharedAcrossProcesses();
    }
    // Gives up the initial ownership a creation asked for when another process holds the
    // name, or owns it.
    void Disown() {
        owner_ = 0;
        count_ = 0;
    }

    bool Release(DWORD threadId) {
        auto& dispatcher = platform::WaitDispatcher::Instance();
        std::lock_guard<std::mutex> lock(dispatcher.Lock());
        if (owner_ != threadId || count_ == 0)
            return false;
        if (--count_ == 0) {
            owner_ = 0;
            if (nameLock)
                nameLock->Disown();
            dispatcher.WakeWaiters();
        }
        return true;
    }

    // Holds the name across processes for as long as this process knows the mutex.
    std::unique_ptr<platform::NameLock> nameLock;

private:
    DWORD owner_;
    DWORD count_;
};

} // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    DWORD self = GetCurrentThreadId();
    auto make = [&] { return std::make_shared<KernelMutex>(initialOwner ? self : 0); };
    std::shared_ptr<KernelMutex> mutex;
    bool existed = false;
    if (name != nullptr && *name != 0) {
        // Opening an existing name ignores initialOwner, as on the device.
        mutex = platform::NamedObjects::Instance().FindOrCreate<KernelMutex>(name, make, existed);
        if (!mutex) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (!existed) {
            bool elsewhere = false;
            mutex->nameLock = std::make_unique<platform::NameLock>(name, elsewhere);
            existed = elsewhere;
            // The initial owner must also own the name across processes.
            if (initialOwner && (elsewhere || !mutex->nameLock->TryOwn()))
                mutex->Disown();
        }
    } else {
        mutex = make();
    }
    HANDLE handle = platform::HandleTable::Instance().Insert(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = platform::FindHandle<KernelMutex>(handle);
    if (!mutex)
        return FALSE;
    if (!mutex->Release(GetCurrentThreadId())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
