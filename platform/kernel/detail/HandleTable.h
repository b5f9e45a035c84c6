#pragma once
// The process's handle table. A handle is a pointer-sized number that is never reused,
// so a stale handle finds nothing instead of another object. Objects are reference
// counted: a handle holds one reference, a running operation (a wait, a thread) may
// hold more, and the object ends with the last one.

#include "platform/WinTypes.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/detail/KernelObject.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

class HandleTable {
public:
    static HandleTable& Instance();

    HANDLE Insert(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> Find(HANDLE handle) const;
    // Finds the object when it is of type T.
    template <typename T> std::shared_ptr<T> FindAs(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
    // Takes the handle out of the table; answers its object, or null when unknown.
    std::shared_ptr<KernelObject> Remove(HANDLE handle);

private:
    HandleTable() = default;

    mutable std::mutex mutex_;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects_;
    UINT_PTR next_ = 0;
};

// Looks up a handle of type T; sets ERROR_INVALID_HANDLE when there is none.
template <typename T> std::shared_ptr<T> FindHandle(HANDLE handle);

} // namespace platform

template <typename T> std::shared_ptr<T> platform::FindHandle(HANDLE handle) {
    std::shared_ptr<T> object = HandleTable::Instance().FindAs<T>(handle);
    if (!object)
        ::SetLastError(ERROR_INVALID_HANDLE);
    return object;
}
