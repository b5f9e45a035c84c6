#include "framework/core/WaitForHandle.h"

#include <vector>

DWORD WaitForHandle(const HANDLE* handle, DWORD milliseconds) {
    return WaitForSingleObject(*handle, milliseconds);
}

DWORD WaitForAnyHandle(DWORD count, const HANDLE* const* handles, DWORD milliseconds) {
    std::vector<HANDLE> copies(count);
    for (DWORD i = 0; i < count; ++i) {
        copies[i] = *handles[i];
    }
    return WaitForMultipleObjects(count, copies.data(), FALSE, milliseconds);
}
