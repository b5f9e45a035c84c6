#include "platform/kernel/detail/HandleTable.h"

#include "platform/kernel/Kernel.h"

namespace platform {

namespace {
// Handle values start well above small integers and step by 4, as the device's do.
constexpr UINT_PTR kFirstHandle = 0x10000;
constexpr UINT_PTR kHandleStep = 4;
} // namespace

HandleTable& HandleTable::Instance() {
    // Never destroyed: threads still running at exit may close their handles.
    static HandleTable* table = new HandleTable;
    return *table;
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    UINT_PTR value = kFirstHandle + kHandleStep * next_++;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<UINT_PTR>(handle));
    return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<KernelObject> HandleTable::Remove(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == objects_.end())
        return nullptr;
    object = std::move(it->second);
    objects_.erase(it);
    return object;
}

} // namespace platform

BOOL CloseHandle(HANDLE handle) {
    // The object's last reference may go here, outside the table's lock.
    std::shared_ptr<platform::KernelObject> object =
        platform::HandleTable::Instance().Remove(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->OnHandleClosed();
    return TRUE;
}
