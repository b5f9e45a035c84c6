// Thread-local storage slots. Each slot carries a generation that changes when it is
// freed, so a value set before TlsFree never shows through a later TlsAlloc.

#include "platform/kernel/Kernel.h"

#include <array>
#include <mutex>
#include <vector>

namespace {

struct Slot {
    bool used = false;
    DWORD generation = 0;
};

std::mutex slotsMutex;
std::array<Slot, TLS_MINIMUM_AVAILABLE> slots;

struct ThreadValue {
    DWORD generation = 0;
    LPVOID value = nullptr;
};
thread_local std::array<ThreadValue, TLS_MINIMUM_AVAILABLE> threadValues;

// The slot's generation when it is in use, else false.
bool SlotGeneration(DWORD index, DWORD& generation) {
    if (index >= TLS_MINIMUM_AVAILABLE)
        return false;
    std::lock_guard<std::mutex> lock(slotsMutex);
    if (!slots[index].used)
        return false;
    generation = slots[index].generation;
    return true;
}

} // namespace

DWORD TlsAlloc() {
    std::lock_guard<std::mutex> lock(slotsMutex);
    for (DWORD i = 0; i < slots.size(); ++i) {
        if (!slots[i].used) {
            slots[i].used = true;
            ++slots[i].generation;
            return i;
        }
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) {
    std::lock_guard<std::mutex> lock(slotsMutex);
    if (index >= slots.size() || !slots[index].used) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    slots[index].used = false;
    return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
    DWORD generation = 0;
    if (!SlotGeneration(index, generation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    const ThreadValue& entry = threadValues[index];
    return entry.generation == generation ? entry.value : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    DWORD generation = 0;
    if (!SlotGeneration(index, generation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    threadValues[index] = ThreadValue{generation, value};
    return TRUE;
}
